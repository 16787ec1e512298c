#pragma once
// A two-way toggle for level logic: each _Toggle raises one of two lists, alternating.

#include "waymark/core/Component.h"
#include "waymark/events/EventList.h"

namespace waymark::game {

class FlipFlop : public Component {
public:
    /// Raises CaseTrueEvent when Flip is true, else CaseFalseEvent; flips after the list ran.
    void _Toggle();
    /// Raises CaseTrueEvent; Flip is unchanged.
    void CaseTrue();
    /// Raises CaseFalseEvent; Flip is unchanged.
    void CaseFalse();

    void Start() override;

    bool Flip = false;
    bool toggleOnStart = false;
    EventList CaseTrueEvent;
    EventList CaseFalseEvent;
};

}  // namespace waymark::game
