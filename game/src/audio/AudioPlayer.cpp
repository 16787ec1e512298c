/*
 * Plays clips on the object's SoundSource and moves that source's volume towards a target a little
 * each frame. Source() finds the partner and records its volume on first use, and the operations
 * go through it, so they also work when called before Awake. The fades only choose targetVolume;
 * Update does the actual change.
 */
#include "waymark/game/audio/AudioPlayer.h"

#include "waymark/audio/SoundClip.h"
#include "waymark/audio/SoundSource.h"

namespace waymark::game {

SoundSource* AudioPlayer::Source() {
    if (!setUp_) {
        // Set before the search, so a failed search is neither repeated nor reported again by
        // later calls.
        setUp_ = true;
        source = Ref<SoundSource>(GetComponent<SoundSource>());
        if (SoundSource* s = source.Get())
            targetVolume = startVolume = s->volume();
        else
            ConfigError(*this, "source", "no SoundSource on this object");
    }
    return source.Get();
}

void AudioPlayer::Awake() {
    Source();
}

void AudioPlayer::_PlayAudioClip(SoundClip* clip) {
    SoundSource* s = Source();
    if (!s) return;
    s->clip = clip;
    s->Play();
}

void AudioPlayer::_PlayAudioSource() {
    if (SoundSource* s = Source()) s->Play();
}

void AudioPlayer::FadeOut() {
    // Called for its set-up alone: if that ran after the assignment below, it would overwrite the
    // target with the source's volume and the fade would be lost.
    Source();
    targetVolume = 0.f;
}

void AudioPlayer::FadeIn() {
    // startVolume holds the source's own level only once the set-up has run, so this must come
    // before it is read.
    Source();
    targetVolume = startVolume;
}

void AudioPlayer::Update() {
    SoundSource* s = source.Get();
    if (!s) return;
    // One volume unit per second, not snapped to the target.
    const float v = s->volume();
    // Because the rate is fixed, the duration depends on the distance: from a volume of 0.5,
    // FadeOut takes about half a second.
    const float dt = time().deltaTime;
    if (targetVolume > v)
        s->SetVolume(v + dt);
    else if (targetVolume < v)
        s->SetVolume(v - dt);
}

WAYMARK_COMPONENT(AudioPlayer, "AudioPlayer") {
    type.Summary(
        "Plays sounds on the SoundSource of its object and fades it out and back in, for event "
        "lists.");
    type.Needs<SoundSource>(PartnerPlace::OwnObject, "source");
    type.Field<&AudioPlayer::source>("source").Hidden().Doc(
        "The SoundSource on this object, found before the first frame.");
    type.Field<&AudioPlayer::targetVolume>("targetVolume")
        .Hidden()
        .Doc("The volume the source moves towards, one unit per second.");
    type.Field<&AudioPlayer::startVolume>("startVolume")
        .Hidden()
        .Doc("The source's volume before the first frame, restored by FadeIn.");
    type.Operation<&AudioPlayer::_PlayAudioClip>("_PlayAudioClip")
        .Doc("Makes the clip the source's clip and plays it from the start.");
    type.Operation<&AudioPlayer::_PlayAudioSource>("_PlayAudioSource")
        .Doc("Plays the source's own clip from the start.");
    type.Operation<&AudioPlayer::FadeOut>("FadeOut").Doc("Fades the source to silence.");
    type.Operation<&AudioPlayer::FadeIn>("FadeIn").Doc(
        "Fades the source back to its starting volume.");
}

}  // namespace waymark::game
