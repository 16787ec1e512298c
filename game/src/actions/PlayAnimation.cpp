/*
 * Plays clips and drives animation parameters on the same object's components, which Awake looks
 * up once and keeps. _PlayAnimation also remembers its clip, because _SetSpeed addresses the clip
 * player by that clip's name. The two parameter operations work on the AnimParams alone.
 */
#include "waymark/game/actions/PlayAnimation.h"

#include "waymark/core/ComponentHelpers.h"

namespace waymark::game {

void PlayAnimation::Awake() {
    clipPlayer_ = GetComponent<ClipPlayer>();
    animator_ = GetComponent<AnimParams>();
}

void PlayAnimation::_PlayAnimation(AnimationClip* clip) {
    if (!clip) return ConfigError(*this, "_PlayAnimation", "no clip given");
    // Recorded before the player is checked, so the clip is remembered even when the object has no
    // ClipPlayer and the call ends in an error.
    lastClip_ = clip;
    ClipPlayer* player = clipPlayer_.Get();
    if (!player) return ConfigError(*this, "clipPlayer", "the object has no ClipPlayer");
    player->Play(clip->name());
}

void PlayAnimation::_SetSpeed(float speed) {
    // Either component may be missing here without an error. This speed is set first, so it is
    // applied even when the clip branch stops because nothing has been played.
    if (AnimParams* a = animator_.Get()) a->speed = speed;
    if (ClipPlayer* player = clipPlayer_.Get()) {
        if (!lastClip_) return ConfigError(*this, "lastClip", "no clip has been played yet");
        player->SetSpeed(lastClip_->name(), speed);
    }
}

void PlayAnimation::_SetAnimatorParamiterNameTrigger(std::string name) {
    AnimParams* a = animator_.Get();
    if (!a) return ConfigError(*this, "animator", "the object has no AnimParams");
    a->SetTrigger(name);
}

void PlayAnimation::_SetAnimatorParamiterNameBool(std::string name) {
    AnimParams* a = animator_.Get();
    if (!a) return ConfigError(*this, "animator", "the object has no AnimParams");
    // Writes the opposite of the present value, so a second call undoes the first.
    a->SetBool(name, !a->GetBool(name));
}

WAYMARK_COMPONENT(PlayAnimation, "PlayAnimation") {
    using P = PlayAnimation;
    type.Summary(
        "Plays clips on its object's ClipPlayer and drives its AnimParams from event lists.");
    type.Operation<&P::_PlayAnimation>("_PlayAnimation")
        .Doc("Plays the clip state named after the clip, stopping the others on its layer.");
    type.Operation<&P::_SetSpeed>("_SetSpeed")
        .Doc("Sets the state machine's speed and the last played clip's speed.");
    type.Operation<&P::_SetAnimatorParamiterNameTrigger>("_SetAnimatorParamiterNameTrigger")
        .Doc("Fires the named trigger parameter.");
    type.Operation<&P::_SetAnimatorParamiterNameBool>("_SetAnimatorParamiterNameBool")
        .Doc("Flips the named bool parameter.");
}

}  // namespace waymark::game
