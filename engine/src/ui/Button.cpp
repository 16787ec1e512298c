/*
 * Turns a press and release by the same pointer, or a direct call to Click, into onClick, as long
 * as the control is interactable at that moment.
 */
#include "waymark/ui/Button.h"

#include "waymark/ui/ScreenRect.h"

namespace waymark {

WAYMARK_COMPONENT(Button, "Button") {
    type.Summary(
        "A button: a click, or Enter or the gamepad's south button while focused, raises onClick.");
    type.Base<Selectable>();
    type.Field<&Button::onClick>("onClick").Doc("Raised on every click.");
    type.Operation<&Button::Click>("Click").Doc("Clicks the button from an event list.");
}

void Button::Click() {
    if (interactable) onClick.Raise();
}

void Button::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    pressed_ = true;
    pressId_ = e.pointerId;
}

void Button::OnPointerUp(const PointerEvent& e) {
    // Another pointer's release leaves the press pending, so a second finger can neither complete
    // nor cancel it.
    if (!pressed_ || e.pointerId != pressId_) return;
    pressed_ = false;
    // Released off the button is a cancelled click, as players expect.
    if (e.element && e.element->Contains(e.position)) Click();
}

}  // namespace waymark
