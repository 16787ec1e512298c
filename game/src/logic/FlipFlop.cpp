/*
 * Switches between two event lists, with Flip holding the side that is due next. _Toggle raises
 * that side and moves on, while CaseTrue and CaseFalse raise a fixed side and leave the
 * alternation alone.
 */
#include "waymark/game/logic/FlipFlop.h"

namespace waymark::game {

void FlipFlop::_Toggle() {
    // The list runs first: its entries see the value that chose it.
    if (Flip) {
        CaseTrueEvent.Raise();
        // A fixed value is stored after the raise, so a change the list itself makes to Flip is
        // overwritten here.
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
    // This uses up one turn: with Flip initially true, CaseTrueEvent is raised here and the next
    // _Toggle raises CaseFalseEvent.
    if (toggleOnStart) _Toggle();
}

WAYMARK_COMPONENT(FlipFlop, "FlipFlop") {
    type.Summary("A two-way toggle: each _Toggle raises one of two lists, alternately.");
    type.Field<&FlipFlop::Flip>("Flip").Doc(
        "Which list the next _Toggle raises: true raises CaseTrueEvent, false CaseFalseEvent.");
    type.Field<&FlipFlop::toggleOnStart>("toggleOnStart")
        .Doc("When true, toggles once before the first frame.");
    type.Field<&FlipFlop::CaseTrueEvent>("CaseTrueEvent")
        .Doc("Raised by _Toggle when Flip is true, and by CaseTrue.");
    type.Field<&FlipFlop::CaseFalseEvent>("CaseFalseEvent")
        .Doc("Raised by _Toggle when Flip is false, and by CaseFalse.");
    type.Operation<&FlipFlop::_Toggle>("_Toggle").Doc(
        "Raises the list of the current side, then turns Flip over.");
    type.Operation<&FlipFlop::CaseTrue>("CaseTrue").Doc("Raises CaseTrueEvent; Flip is unchanged.");
    type.Operation<&FlipFlop::CaseFalse>("CaseFalse")
        .Doc("Raises CaseFalseEvent; Flip is unchanged.");
}

}  // namespace waymark::game
