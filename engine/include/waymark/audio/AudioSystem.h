#pragma once
// The sound service of a world: the enabled sound sources, the listener (the main camera), the
// mixer in use and the output. Outputs:
//   Device    the system's sound device through OpenAL Soft (the windowed player); when none
//             can be opened the world falls back to silence and says so once.
//   Silent    no device at all (headless runs and most tests): playback is still timed and
//             recorded, so traces and isPlaying read the same.
//   Loopback  OpenAL Soft renders into memory as frames run (ALC_SOFT_loopback), so tests can
//             read the samples that were heard.
// Every Play is recorded (clip, source, volume, frame) and traced with --trace.

#include <cstdint>
#include <memory>
#include <vector>

#include "waymark/core/Ref.h"
#include "waymark/core/World.h"

namespace waymark {

class AudioDevice;
class AudioMixer;
class SoundClip;
class SoundSource;

enum class AudioOutput : uint8_t { Silent, Device, Loopback };

class AudioSystem : public WorldSystem {
public:
    /// Its row in the frame table (core/World.h).
    static constexpr SystemOrder kOrder{SystemPhase::Presentation, 10};
    /// Frames per second of the loopback output (stereo float samples).
    static constexpr int kLoopbackRate = 48000;
    /// Plays remembered; later plays are counted but not kept.
    static constexpr size_t kMaxRecords = 4096;

    /// One Play: what, from where, how loud, in which frame.
    struct PlayRecord {
        const SoundClip* clip = nullptr;
        Ref<SoundSource> source;
        float volume = 0.f;
        uint64_t frame = 0;
    };

    /// The output new systems use; the windowed player sets Device before its world runs.
    static void SetDefaultOutput(AudioOutput output);
    static AudioOutput DefaultOutput();

    /// The world's system, created on first use with the default output.
    static AudioSystem& Of(World& world);

    /// `deviceName` picks an output device by its OpenAL name (nullptr: the system's default).
    explicit AudioSystem(AudioOutput output = DefaultOutput(), float captureSeconds = 10.f,
                         const char* deviceName = nullptr);
    ~AudioSystem() override;

    /// What the system ended up with: Silent when a device was asked for and none opened.
    AudioOutput output() const { return output_; }

    /// Uses `mixer`'s "MasterVolume" for the listener's gain from now on (nullptr: full gain).
    void UseMixer(AudioMixer* mixer);
    AudioMixer* mixer() const { return mixer_; }
    /// The gain the listener has now (10^(dB/20) of the mixer's "MasterVolume").
    float listenerGain() const { return listenerGain_; }

    const std::vector<PlayRecord>& plays() const { return records_; }
    /// Every Play since the system was made, also those past kMaxRecords.
    uint64_t playCount() const { return playCount_; }
    void ClearPlays() { records_.clear(); }

    /// Loopback only: the stereo samples rendered since the last ClearCapture (left, right, ...),
    /// up to the capture length given to the constructor.
    const std::vector<float>& captured() const { return capture_; }
    void ClearCapture() { capture_.clear(); }

    const std::vector<SoundSource*>& sources() const { return sources_; }

    // Used by SoundSource.
    void Add(SoundSource& source);
    void Remove(SoundSource& source);
    void Play(SoundSource& source);
    void Stop(SoundSource& source);
    bool IsPlaying(const SoundSource& source) const;
    void ApplyVolume(SoundSource& source);

    /// Places the listener and the sources, follows the mixer, and renders the loopback output.
    void OnLateUpdate(World& world) override;

private:
    void ApplyMixer();
    void Place(World& world);

    AudioOutput output_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<SoundSource*> sources_;
    AudioMixer* mixer_ = nullptr;
    uint32_t mixerVersion_ = 0;
    float listenerGain_ = 1.f;
    std::vector<PlayRecord> records_;
    uint64_t playCount_ = 0;
    std::vector<float> capture_;
    std::vector<float> scratch_;
    double renderDebt_ = 0.0;  // loopback frames owed to real time, below one
};

}  // namespace waymark
