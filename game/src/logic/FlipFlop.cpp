#include "waymark/game/logic/FlipFlop.h"

namespace waymark::game {

void FlipFlop::_Toggle() {
    // The list runs first: its entries see the value that chose it.
    if (Flip) {
        CaseTrueEvent.Raise();
        Flip = false;
    } else {
        CaseFalseEvent.Raise();
        Flip = true;
    }
}

void FlipFlop::CaseTrue() {
    CaseTrueEvent.Raise();
}

void FlipFlop::CaseFalse() {
    CaseFalseEvent.Raise();
}

void FlipFlop::Start() {
    if (toggleOnStart) _Toggle();
}

WAYMARK_COMPONENT(FlipFlop, "FlipFlop") {
    type.Field<&FlipFlop::Flip>("Flip");
    type.Field<&FlipFlop::toggleOnStart>("toggleOnStart");
    type.Field<&FlipFlop::CaseTrueEvent>("CaseTrueEvent");
    type.Field<&FlipFlop::CaseFalseEvent>("CaseFalseEvent");
    type.Operation<&FlipFlop::_Toggle>("_Toggle");
    type.Operation<&FlipFlop::CaseTrue>("CaseTrue");
    type.Operation<&FlipFlop::CaseFalse>("CaseFalse");
}

}  // namespace waymark::game
