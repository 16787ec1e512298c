/*
 * Hangs one object under another on request, or detaches it. The child must be set, while the
 * parent is optional.
 */
#include "waymark/game/actions/SetParent.h"

#include "waymark/core/ComponentHelpers.h"

namespace waymark::game {

void SetParent::_Trigger() {
    if (!childObj) return ConfigError(*this, "childObj", "is not set");
    // An empty parentObj is no error: it becomes a null parent, so a reference left unset by
    // mistake detaches the child.
    Transform* parent = parentObj ? &parentObj->transform() : nullptr;
    SetParentOrReport(*this, "parentObj", childObj->transform(), parent);
}

WAYMARK_COMPONENT(SetParent, "SetParent") {
    type.Summary("Re-parents childObj under parentObj, keeping its world placement.");
    type.Field<&SetParent::childObj>("childObj").Required().Doc("The object re-parented.");
    type.Field<&SetParent::parentObj>("parentObj").Doc("Its new parent; none detaches it.");
    type.Operation<&SetParent::_Trigger>("_Trigger").Doc("Makes childObj a child of parentObj.");
}

}  // namespace waymark::game
