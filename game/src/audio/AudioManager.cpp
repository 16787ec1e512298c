#include "waymark/game/audio/AudioManager.h"

#include <algorithm>
#include <cmath>

#include "waymark/audio/AudioMixer.h"
#include "waymark/audio/AudioSystem.h"

namespace waymark::game {

float AudioManager::VolumeToDecibels(float volume) {
    // log10 of zero, a negative number or NaN is no level at all: all of them mean silence.
    if (!(volume > 0.f)) return -80.f;
    const float t = std::log10(volume) * 0.5f;
    if (t < 0.f) return -80.f;
    return 100.f * std::min(t, 1.f) - 80.f;
}

void AudioManager::UpdateAudio(float volume) {
    if (!audioMixer) {
        ConfigError(*this, "audioMixer", "is not set");
        return;
    }
    if (!audioMixer->SetFloat(AudioMixer::kMasterVolume, VolumeToDecibels(volume))) {
        ConfigError(*this, "audioMixer", "exposes no parameter \"MasterVolume\"");
        return;
    }
    AudioSystem::Of(world()).UseMixer(audioMixer);
}

void AudioManager::Awake() {
    instance.Register(*this);
    // The mixer's level (its file's, or the one a previous scene set) holds from the start.
    if (audioMixer) AudioSystem::Of(world()).UseMixer(audioMixer);
}

WAYMARK_COMPONENT(AudioManager, "AudioManager") {
    type.AwakesFirst();
    type.Summary(
        "Sets the master volume: the player's volume setting becomes a level in dB on the "
        "mixer's \"MasterVolume\".");
    type.Field<&AudioManager::audioMixer>("audioMixer")
        .Required()
        .Doc("The mixer file (.mixer.json) whose exposed \"MasterVolume\" sets the master level.");
    type.Operation<&AudioManager::UpdateAudio>("UpdateAudio")
        .Doc(
            "Sets the master level from a volume setting: 1 or less is silence, 10 is -30 dB, "
            "100 or more is +20 dB.");
}

}  // namespace waymark::game
