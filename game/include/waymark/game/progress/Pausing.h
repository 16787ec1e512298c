#pragma once
// Pauses and resumes the game: _Toggle sets the time scale to 0 or back to 1 and raises OnPause or
// OnResume. Per-frame work, input and the interface keep running while paused.

#include "waymark/core/Component.h"
#include "waymark/events/EventList.h"

namespace waymark::game {

class Pausing : public Component {
public:
    void _Toggle();

    bool currentPauseState = false;
    EventList OnPause;
    EventList OnResume;
};

}  // namespace waymark::game
