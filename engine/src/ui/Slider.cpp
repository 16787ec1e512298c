/*
 * Holds a number within a range, lets the player change it and paints it as a track with a fill
 * and a handle. Presses and drags pass through SetFromPointer and steps through Navigate; both end
 * in SetValue, which limits the value and raises onValueChanged when it differs. The component is
 * registered both as a selectable and as a graphic.
 */
#include "waymark/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "waymark/ui/InterfacePainter.h"
#include "waymark/ui/InterfaceSystem.h"
#include "waymark/ui/ScreenRect.h"

namespace waymark {

WAYMARK_COMPONENT(Slider, "Slider") {
    type.Summary(
        "A horizontal slider; dragging it or pressing left and right while focused sets its "
        "value.");
    type.Base<Selectable>();
    type.Field<&Slider::minValue>("minValue").Doc("Value at the left end.");
    type.Field<&Slider::maxValue>("maxValue").Doc("Value at the right end.");
    type.Field<&Slider::value>("value").Doc("Current value, held within the range.");
    type.Field<&Slider::wholeNumbers>("wholeNumbers").Doc("Snap the value to whole numbers.");
    type.Field<&Slider::onValueChanged>("onValueChanged").Doc("Raised when the value changes.");
    type.Field<&Slider::trackColor>("trackColor").Doc("Colour of the track.");
    type.Field<&Slider::fillColor>("fillColor").Doc("Colour of the filled part and the handle.");
    type.Operation<&Slider::SetValue>("SetValue")
        .Doc("Sets the value; notifies only when it changes.");
}

float Slider::Held(float v) const {
    // std::clamp needs its lower bound first, and minValue may be the larger one on a slider that
    // runs backwards.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    v = Held(v);
    // The comparison follows the limiting, so asking for 12 on a slider already at its maximum of
    // 10 notifies nobody.
    if (v == value) return;
    value = v;
    onValueChanged.Raise();
}

void Slider::SetValueWithoutNotify(float v) {
    value = Held(v);
}

bool Slider::Navigate(int dx, int) {
    if (dx == 0 || !interactable) return false;
    // A step is a tenth of the range, 5 for 0 to 50. The result is true even at the end of the
    // range, where the value stays as it was.
    const float step = wholeNumbers ? 1.f : (maxValue - minValue) / 10.f;
    SetValue(value + step * static_cast<float>(dx));
    return true;
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    world().EnsureSystem<InterfaceSystem>().AddGraphic(*this, *this);
}

void Slider::OnDisable() {
    Selectable::OnDisable();
    if (auto* s = world().GetSystem<InterfaceSystem>()) s->RemoveGraphic(*this);
}

void Slider::SetFromPointer(Vec2 position) {
    const ScreenRect* r = rect();
    if (!r || !interactable) return;
    const float w = r->max().x - r->min().x;
    if (w == 0.f) return;
    // The clamp holds the value at an end while the pointer is dragged past it. On a slider from 0
    // to 10 drawn between x 100 and 300, a pointer at 250 gives 0.75 and so 7.5, or 8 with whole
    // numbers.
    const float t = std::clamp((position.x - r->min().x) / w, 0.f, 1.f);
    SetValue(minValue + t * (maxValue - minValue));
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    SetFromPointer(e.position);
}

void Slider::OnPointerDrag(const PointerEvent& e) {
    SetFromPointer(e.position);
}

void Slider::PaintInterface(InterfacePainter& painter, const ScreenRect& r) {
    const Vec2 lo = r.min(), hi = r.max();
    const float midY = (lo.y + hi.y) * 0.5f, h = hi.y - lo.y;
    const float range = maxValue - minValue;
    // An empty range would divide by zero, so the handle is drawn at the left end.
    const float t = range != 0.f ? std::clamp((value - minValue) / range, 0.f, 1.f) : 0.f;
    const float x = lo.x + t * (hi.x - lo.x);
    // Sizes follow the height: at 20 pixels the track is 6 tall and the handle 10 wide, reaching 5
    // past the track at either end of the range.
    painter.FillRect(Vec2(lo.x, midY - h * 0.15f), Vec2(hi.x, midY + h * 0.15f), trackColor);
    painter.FillRect(Vec2(lo.x, midY - h * 0.15f), Vec2(x, midY + h * 0.15f), fillColor);
    painter.FillRect(Vec2(x - h * 0.25f, lo.y), Vec2(x + h * 0.25f, hi.y), fillColor);
}

}  // namespace waymark
