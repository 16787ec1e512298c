#pragma once
// Lets a level choose its controls from the device: raises `OnTouchScreen` when the game is
// played on a touch screen (a phone, or `waymark play --touch`), `OnNoTouchScreen` otherwise. A
// game's first scene uses it to turn on the control-scheme manager that fits (desktop or touch).

#include "waymark/core/Component.h"
#include "waymark/events/EventList.h"

namespace waymark {

class TouchScreenCheck : public Component {
public:
    /// Raised when the game has a touch screen.
    EventList OnTouchScreen;
    /// Raised when it has none (a desktop with keyboard and mouse).
    EventList OnNoTouchScreen;

    /// Raises the list that fits the device again.
    void _Check();

    /// Raises it when created, so that what it switches on is settled before the scene's
    /// components start, as a control-scheme manager of the same scene would be.
    void Awake() override;
};

}  // namespace waymark
