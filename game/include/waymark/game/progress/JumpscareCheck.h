#pragma once
// Lets a level play a scare by the player's setting: `_Check` raises `OnLoud` when the settings
// screen's loud-jumpscare toggle is on (SettingsSystem::LoudJumpscares, kept for the run) and
// `OnQuiet` when it is off. A scare's list calls `_Check` and puts what only a loud scare does
// (a sting at full volume, a shake) in `OnLoud`.

#include "waymark/core/Component.h"
#include "waymark/events/EventList.h"

namespace waymark::game {

class JumpscareCheck : public Component {
public:
    /// Raised by _Check when loud jumpscares are on.
    EventList OnLoud;
    /// Raised by _Check when they are off (the default).
    EventList OnQuiet;

    /// Raises the list that fits the player's setting now.
    void _Check();
};

}  // namespace waymark::game
