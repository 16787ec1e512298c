/*
 * Picks event lists by comparing a number with the value of each case. Changing the number and
 * acting on it are separate steps, so it can be stepped several times before a trigger.
 */
#include "waymark/game/logic/IntCases.h"

namespace waymark::game {

// The search does not stop at a match: with case values 1, 2, 1 and value 1, the first and third
// lists are raised. The argument is a copy, so a list that changes intNo does not alter the
// running pass.
void IntCases::runCases(int32_t value) {
    // By index: no operation changes the list, but a raise must not hold an iterator anyway.
    for (size_t i = 0; i < caseEvents.size(); ++i)
        if (caseEvents[i].caseValue == value) caseEvents[i].caseEvent.Raise();
}

WAYMARK_STRUCT(CaseEventPair, "CaseEventPair") {
    type.Field<&CaseEventPair::caseValue>("caseValue").Doc("The value this pair answers to.");
    type.Field<&CaseEventPair::caseEvent>("caseEvent").Doc("Raised when the pair matches.");
}

WAYMARK_COMPONENT(IntCases, "IntCases") {
    type.Summary(
        "A switch on a stored number: raises the lists of every case whose value equals it.");
    type.Field<&IntCases::intNo>("intNo").Doc("The current number.");
    type.Field<&IntCases::caseEvents>("caseEvents")
        .Doc("The cases, in order; several may share a value.");
    type.Operation<&IntCases::_Trigger>("_Trigger")
        .Doc("Raises, in order, every case whose value equals intNo.");
    type.Operation<&IntCases::AddNum>("AddNum").Doc("Adds 1 to intNo; raises nothing.");
    type.Operation<&IntCases::SetNum>("SetNum").Doc("Sets intNo to the argument; raises nothing.");
}

}  // namespace waymark::game
