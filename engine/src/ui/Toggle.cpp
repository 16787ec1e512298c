/*
 * Runs a check box that flips when a press is released over it or when it is submitted. A press
 * notes its pointer, and the release of that same pointer leads to Submit, which changes the state
 * through SetIsOn and so notifies the listeners.
 */
#include "waymark/ui/Toggle.h"

#include <algorithm>

#include "waymark/ui/InterfacePainter.h"
#include "waymark/ui/InterfaceSystem.h"
#include "waymark/ui/ScreenRect.h"

namespace waymark {

WAYMARK_COMPONENT(Toggle, "Toggle") {
    type.Summary("An on/off check box; a click, or Enter while focused, flips it.");
    type.Base<Selectable>();
    type.Field<&Toggle::isOn>("isOn").Doc("Whether the box is checked.");
    type.Field<&Toggle::onValueChanged>("onValueChanged").Doc("Raised when the state changes.");
    type.Field<&Toggle::boxColor>("boxColor").Doc("Colour of the box.");
    type.Field<&Toggle::checkColor>("checkColor").Doc("Colour of the check mark.");
    type.Operation<&Toggle::SetIsOn>("SetIsOn").Doc(
        "Sets the state; notifies only when it changes.");
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    // Stored before the event is raised, so that listeners read the new state.
    isOn = on;
    onValueChanged.Raise();
}

void Toggle::Submit() {
    // Checked at the moment of the flip, so a toggle made not interactable during a press does not
    // change on release.
    if (interactable) SetIsOn(!isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    world().EnsureSystem<InterfaceSystem>().AddGraphic(*this, *this);
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (auto* s = world().GetSystem<InterfaceSystem>()) s->RemoveGraphic(*this);
}

void Toggle::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    pressed_ = true;
    pressId_ = e.pointerId;
}

void Toggle::OnPointerUp(const PointerEvent& e) {
    if (!pressed_ || e.pointerId != pressId_) return;
    pressed_ = false;
    // The release arrives here wherever the pointer is, so sliding off the element before letting
    // go cancels the click.
    if (e.element && e.element->Contains(e.position)) Submit();
}

void Toggle::PaintInterface(InterfacePainter& painter, const ScreenRect& r) {
    // The box is a square at the left of the rectangle.
    const Vec2 lo = r.min(), hi = r.max();
    const float side = std::min(hi.x - lo.x, hi.y - lo.y);
    // The box is centred in height: a rectangle 10 wide and 30 high from y 0 gets a box from 10 to
    // 20. The check mark is inset by a quarter on each side.
    const Vec2 boxLo(lo.x, (lo.y + hi.y - side) * 0.5f), boxHi = boxLo + Vec2(side);
    painter.FillRect(boxLo, boxHi, boxColor);
    if (isOn) painter.FillRect(boxLo + Vec2(side * 0.25f), boxHi - Vec2(side * 0.25f), checkColor);
}

}  // namespace waymark
