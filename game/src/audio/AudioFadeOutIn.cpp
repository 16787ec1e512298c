/*
 * Changes the volume of a list of sources step by step, driven by two flags that the fade
 * operations set and Update reads. Each operation sets one flag and clears the other, so the
 * latest call decides the direction. Update leaves the flags alone, so a fade stays in force until
 * the opposite one is called.
 */
#include "waymark/game/audio/AudioFadeOutIn.h"

#include "waymark/audio/SoundSource.h"

namespace waymark::game {

void AudioFadeOutIn::_FadeOut() {
    fadingOut = true;
    fadingIn = false;
}

void AudioFadeOutIn::_FadeIn() {
    fadingOut = false;
    fadingIn = true;
    // Silencing first gives all sources the same starting point, however far an earlier fade had
    // taken them.
    for (const Ref<SoundSource>& s : Sources)
        if (SoundSource* source = s.Get()) source->SetVolume(0.f);
}

void AudioFadeOutIn::Update() {
    if (!fadingOut && !fadingIn) return;
    // With fadeSpeed 0.5 and a frame of 0.02 s the step is 0.01, negated for a fade-out.
    const float step = time().deltaTime * fadeSpeed * (fadingOut ? -1.f : 1.f);
    for (const Ref<SoundSource>& s : Sources) {
        SoundSource* source = s.Get();
        if (!source) {
            missingSource_.Report(*this, "Sources", "an entry is not set or no longer exists");
            // One lost entry must not keep the rest of the list from fading.
            continue;
        }
        source->SetVolume(source->volume() + step);
    }
}

WAYMARK_COMPONENT(AudioFadeOutIn, "AudioFadeOutIn") {
    type.Summary("Fades a set of SoundSources out, or silences them and fades them in.");
    type.Field<&AudioFadeOutIn::fadingOut>("fadingOut").Hidden().Doc("A fade-out is in force.");
    type.Field<&AudioFadeOutIn::fadingIn>("fadingIn").Hidden().Doc("A fade-in is in force.");
    type.Field<&AudioFadeOutIn::fadeSpeed>("fadeSpeed").Doc("Volume change per second.");
    type.Field<&AudioFadeOutIn::Sources>("Sources").Doc("The SoundSources faded together.");
    type.Operation<&AudioFadeOutIn::_FadeOut>("_FadeOut")
        .Doc("Fades every source out, from its current volume.");
    type.Operation<&AudioFadeOutIn::_FadeIn>("_FadeIn").Doc(
        "Silences every source at once, then fades them in.");
}

}  // namespace waymark::game
