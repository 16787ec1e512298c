#include "waymark/game/logic/IfCondition.h"

namespace waymark::game {

void IfCondition::_Check() {
    if (BoolState)
        OnTrueEvent.Raise();
    else
        OnFalseEvent.Raise();
}

WAYMARK_COMPONENT(IfCondition, "IfCondition") {
    type.Field<&IfCondition::BoolState>("BoolState");
    type.Field<&IfCondition::OnTrueEvent>("OnTrueEvent");
    type.Field<&IfCondition::OnFalseEvent>("OnFalseEvent");
    type.Operation<&IfCondition::_SetBool>("_SetBool");
    type.Operation<&IfCondition::_Check>("_Check");
}

}  // namespace waymark::game
