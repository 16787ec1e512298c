#include "waymark/game/logic/IntCases.h"

namespace waymark::game {

void IntCases::runCases(int32_t value) {
    // By index: no operation changes the list, but a raise must not hold an iterator anyway.
    for (size_t i = 0; i < caseEvents.size(); ++i)
        if (caseEvents[i].caseValue == value) caseEvents[i].caseEvent.Raise();
}

WAYMARK_STRUCT(CaseEventPair, "CaseEventPair") {
    type.Field<&CaseEventPair::caseValue>("caseValue");
    type.Field<&CaseEventPair::caseEvent>("caseEvent");
}

WAYMARK_COMPONENT(IntCases, "IntCases") {
    type.Field<&IntCases::intNo>("intNo");
    type.Field<&IntCases::caseEvents>("caseEvents");
    type.Operation<&IntCases::_Trigger>("_Trigger");
    type.Operation<&IntCases::AddNum>("AddNum");
    type.Operation<&IntCases::SetNum>("SetNum");
}

}  // namespace waymark::game
