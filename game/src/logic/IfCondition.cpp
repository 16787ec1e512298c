/*
 * Keeps a condition apart from the moment it is acted on: _SetBool only stores it, and _Check
 * later picks the list to raise.
 */
#include "waymark/game/logic/IfCondition.h"

namespace waymark::game {

// The condition is read once, before the raise, so a list that changes BoolState affects the next
// check and not this one.
void IfCondition::_Check() {
    if (BoolState)
        OnTrueEvent.Raise();
    else
        OnFalseEvent.Raise();
}

WAYMARK_COMPONENT(IfCondition, "IfCondition") {
    type.Summary("A stored condition: raises one of two lists by its value when checked.");
    type.Field<&IfCondition::BoolState>("BoolState").Doc("The stored condition.");
    type.Field<&IfCondition::OnTrueEvent>("OnTrueEvent")
        .Doc("Raised by _Check when BoolState is true.");
    type.Field<&IfCondition::OnFalseEvent>("OnFalseEvent")
        .Doc("Raised by _Check when BoolState is false.");
    type.Operation<&IfCondition::_SetBool>("_SetBool")
        .Doc("Stores the argument in BoolState; raises nothing.");
    type.Operation<&IfCondition::_Check>("_Check").Doc(
        "Raises OnTrueEvent if BoolState is true, else OnFalseEvent.");
}

}  // namespace waymark::game
