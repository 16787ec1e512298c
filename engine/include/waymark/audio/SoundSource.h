#pragma once
// A sound player on a scene object: one clip slot, a volume held within 0 to 1, and play from
// the start. Sounds come from the object's position, heard from the main camera; the audio
// system (AudioSystem) places them every frame.

#include <cstdint>

#include "waymark/core/Component.h"

namespace waymark {

class SoundClip;

class SoundSource : public Component {
public:
    /// The clip that Play starts; none plays nothing.
    SoundClip* clip = nullptr;
    /// Starts the clip whenever the component is enabled (the first time: when the level loads).
    bool playOnAwake = false;
    /// Starts the clip again when it ends.
    bool loop = false;
    /// True: heard from the object's position; false: heard the same wherever the listener is.
    bool spatial = true;
    /// Within this distance the sound is at full volume; beyond it, it falls off with distance.
    float minDistance = 1.f;
    /// Beyond this distance the sound gets no quieter.
    float maxDistance = 500.f;

    float volume() const { return volume_; }
    /// Sets the volume, held within 0 to 1 (a value that is not a number gives 0).
    void SetVolume(float volume);

    /// Plays the clip from the start (stopping what was playing).
    void Play();
    void Stop();
    /// True from Play until the clip ends (or Stop); a looping clip plays until stopped.
    bool isPlaying() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// An event list set a field: the volume is held and passed on to a playing sound.
    void OnFieldSet() { SetVolume(volume_); }
    /// Registers the designer fields (the volume is private, held in range).
    static void Describe(TypeBuilder<SoundSource>& type);

private:
    friend class AudioSystem;
    float volume_ = 1.f;
    uint32_t slot_ = UINT32_MAX;  // position in the audio system's list while enabled
    uint32_t voice_ = 0;          // the device's source, 0 when it has none
    double startedAt_ = -1.0;     // real time of the last Play, -1 when stopped
    const SoundClip* playing_ = nullptr;
};

}  // namespace waymark
