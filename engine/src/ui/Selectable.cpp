/*
 * Gives the controls a player operates their registration and focus. A control is known to the
 * interface system while enabled, and a press on it asks for the focus if it is interactable. The
 * focus itself is held by that system, so focused compares against it.
 */
#include "waymark/ui/Selectable.h"

#include "waymark/ui/InterfaceSystem.h"
#include "waymark/ui/ScreenRect.h"

namespace waymark {

WAYMARK_ABSTRACT_COMPONENT(Selectable, "Selectable") {
    type.Summary("Base of the controls a player operates with the pointer, keyboard or gamepad.");
    type.Field<&Selectable::interactable>("interactable")
        .Doc("Whether the player can operate the control.");
}

ScreenRect* Selectable::rect() const {
    return GetComponent<ScreenRect>();
}

bool Selectable::focused() const {
    const auto* s = world().GetSystem<InterfaceSystem>();
    return s && s->focused() == this;
}

// Slider and Toggle override this and OnDisable and call the base versions, without which they
// would not be registered as selectable.
void Selectable::OnEnable() {
    world().EnsureSystem<InterfaceSystem>().AddSelectable(*this);
}

void Selectable::OnDisable() {
    if (auto* s = world().GetSystem<InterfaceSystem>()) s->RemoveSelectable(*this);
}

void Selectable::OnPointerDown(const PointerEvent&) {
    if (interactable) world().EnsureSystem<InterfaceSystem>().SetFocus(this, false);
}

}  // namespace waymark
