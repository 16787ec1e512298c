#pragma once
// The OpenAL Soft side of the audio system: one device and context, a source per enabled
// SoundSource ("voice") and a buffer per clip played. Several worlds may each hold a device, so
// every call makes its own context current first. Private to the audio module.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "waymark/core/Math.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace waymark {

class SoundClip;

class AudioDevice {
public:
    /// An output device by name (nullptr: the system's default); nullptr with a reason when it
    /// cannot be opened.
    static std::unique_ptr<AudioDevice> Open(const char* name, std::string& error);
    /// A device that renders into memory on request, stereo float at `rate` frames a second.
    static std::unique_ptr<AudioDevice> OpenLoopback(int rate, std::string& error);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// A new voice, or 0 when the device has no more.
    uint32_t CreateVoice();
    void DestroyVoice(uint32_t voice);
    /// Plays `clip` on `voice` from its start.
    void Play(uint32_t voice, const SoundClip& clip, bool loop);
    void Stop(uint32_t voice);
    bool Playing(uint32_t voice) const;
    void SetGain(uint32_t voice, float gain);
    void SetLoop(uint32_t voice, bool loop);
    /// Engine-space position (left-handed, +Z forward); a voice that is not spatial follows the
    /// listener.
    void Place(uint32_t voice, bool spatial, Vec3 position, float minDistance, float maxDistance);
    void SetListener(Vec3 position, Vec3 forward, Vec3 up, float gain);
    /// Loopback only: renders `frames` stereo frames into `out` (2 floats each).
    void Render(float* out, int frames);

private:
    AudioDevice() = default;
    void MakeCurrent() const;
    uint32_t BufferOf(const SoundClip& clip);

    ALCdevice_struct* device_ = nullptr;
    ALCcontext_struct* context_ = nullptr;
    bool loopback_ = false;
    std::unordered_map<uint64_t, uint32_t> buffers_;  // by SoundClip::id()
};

}  // namespace waymark
