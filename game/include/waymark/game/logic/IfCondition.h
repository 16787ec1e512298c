#pragma once
// A stored condition for level logic: _SetBool stores it, _Check raises the list that matches.

#include "waymark/core/Component.h"
#include "waymark/events/EventList.h"

namespace waymark::game {

class IfCondition : public Component {
public:
    /// Stores the condition; raises nothing.
    void _SetBool(bool value) { BoolState = value; }
    /// Raises OnTrueEvent when BoolState is true, else OnFalseEvent.
    void _Check();

    bool BoolState = false;
    EventList OnTrueEvent;
    EventList OnFalseEvent;
};

}  // namespace waymark::game
