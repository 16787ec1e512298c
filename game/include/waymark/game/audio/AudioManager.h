#pragma once
// The scene's one entry point for the master volume: turns the player's volume setting (on a
// scale where 100 is the top) into a level in decibels on its mixer's "MasterVolume". The first
// one created registers in AudioManager::instance; the settings screen reaches it there.

#include "waymark/core/Component.h"
#include "waymark/core/ComponentHelpers.h"

namespace waymark {
class AudioMixer;
}
namespace waymark::game {

class AudioManager : public Component {
public:
    /// The mixer whose exposed "MasterVolume" (dB) sets the master level.
    AudioMixer* audioMixer = nullptr;

    /// The scene's audio manager; none until one registers.
    static inline FirstRegistered<AudioManager> instance{};

    /// Sets "MasterVolume" from the player's volume setting.
    void UpdateAudio(float volume);
    /// -80 + 100 * clamp(log10(volume) / 2, 0, 1); -80 for 0, less, or a value that is not a
    /// number.
    static float VolumeToDecibels(float volume);

    void Awake() override;
};

}  // namespace waymark::game
