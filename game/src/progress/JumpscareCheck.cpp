/*
 * Branches a level's events on one player setting, so that designers can hang different reactions
 * on the two lists.
 */
#include "waymark/game/progress/JumpscareCheck.h"

#include "waymark/game/progress/SettingsSystem.h"

namespace waymark::game {

// The setting is read afresh at each call and exactly one list is raised, so a changed setting
// counts from the next call.
void JumpscareCheck::_Check() {
    (*SettingsSystem::LoudJumpscares ? OnLoud : OnQuiet).Raise();
}

WAYMARK_COMPONENT(JumpscareCheck, "JumpscareCheck") {
    type.Summary(
        "Raises OnLoud when the player's loud-jumpscare setting is on and OnQuiet when it is "
        "off, on _Check.");
    type.Field<&JumpscareCheck::OnLoud>("OnLoud").Doc(
        "Raised by _Check when loud jumpscares are on (SettingsSystem's toggle).");
    type.Field<&JumpscareCheck::OnQuiet>("OnQuiet").Doc("Raised by _Check when they are off.");
    type.Operation<&JumpscareCheck::_Check>("_Check").Doc(
        "Raises the list that fits the setting at the time of the call.");
}

}  // namespace waymark::game
