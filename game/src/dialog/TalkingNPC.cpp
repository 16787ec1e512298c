/*
 * Plays a talking animation for a limited time by switching one bool parameter, whose name comes
 * from the level data. Talk switches it on and schedules stopTalking, which switches it off; both
 * go through SetTalking.
 */
#include "waymark/game/dialog/TalkingNPC.h"

#include "waymark/anim/AnimParams.h"
#include "waymark/core/ComponentHelpers.h"

namespace waymark::game {

// Reports whether an animator was there, so that Talk schedules no stop for an animation that
// never started.
bool TalkingNPC::SetTalking(bool talking) {
    AnimParams* animator = NPCAnimator.Get();
    if (!animator) {
        ConfigError(*this, "NPCAnimator", "is not set");
        return false;
    }
    animator->SetBool(TalkAnimationBoolName, talking);
    return true;
}

void TalkingNPC::Talk(float duration) {
    if (!SetTalking(true)) return;
    // Never cancelled: an earlier Talk's stop can end a later, longer talk early.
    Invoke<&TalkingNPC::stopTalking>(duration);
}

// Looks the animator up anew when the time is over; if it has gone by then, that is reported and
// nothing else happens.
void TalkingNPC::stopTalking() {
    SetTalking(false);
}

WAYMARK_COMPONENT(TalkingNPC, "TalkingNPC") {
    type.Summary(
        "Plays a character's talking animation for a given time, through a bool parameter of its "
        "AnimParams.");
    type.Field<&TalkingNPC::TalkAnimationBoolName>("TalkAnimationBoolName")
        .NamesParameterOf("NPCAnimator", "bool")
        .Doc("The bool parameter of the character's AnimParams that plays the talking animation.");
    type.Field<&TalkingNPC::NPCAnimator>("NPCAnimator")
        .Required()
        .Doc("The character's animation state machine.");
    type.Operation<&TalkingNPC::Talk>("Talk").Doc(
        "Plays the talking animation for the given number of seconds.");
}

}  // namespace waymark::game
