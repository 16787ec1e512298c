/*
 * Shows text in the rectangle of an interface element, with an optional background, and can clear
 * it after a delay. SetText schedules ClearIfLast and counts the calls still to come, so that an
 * older one does not wipe a newer text. The label is registered as a graphic while enabled. FindIn
 * searches an object and its children for a label.
 */
#include "waymark/ui/TextLabel.h"

#include <cmath>

#include "waymark/core/SceneObject.h"
#include "waymark/ui/InterfaceSystem.h"
#include "waymark/ui/ScreenRect.h"

namespace waymark {

WAYMARK_COMPONENT(TextLabel, "TextLabel") {
    type.Summary(
        "A text label of the interface in the DejaVu font (UTF-8), on an object with a "
        "ScreenRect.");
    type.Field<&TextLabel::text>("text").Doc("The text; a line break starts a new line.");
    type.Field<&TextLabel::color>("color").Doc("Colour of the text.");
    type.Field<&TextLabel::fontSize>("fontSize").Doc("Line height in pixels.");
    type.Field<&TextLabel::alignment>("alignment")
        .Doc("Where the lines sit in the rectangle (UpperLeft to LowerRight).");
    type.Field<&TextLabel::wrap>("wrap").Doc("Wrap lines at the rectangle's width.");
    type.Field<&TextLabel::clearAfter>("clearAfter")
        .Doc("Seconds (game time) after the last SetText that the text clears itself; 0 keeps it.");
    type.Field<&TextLabel::backgroundColor>("backgroundColor")
        .Doc("Filled behind the rectangle while the label has text.");
    type.Operation<&TextLabel::SetText>("SetText").Doc(
        "Replaces the text (cleared again after clearAfter seconds when that is set).");
}

void TextLabel::SetText(const std::string& value) {
    text = value;
    if (clearAfter > 0.f && !value.empty()) {
        // With clearAfter at 3, texts set at 0 and 2 seconds make the count 2. The call at 3
        // seconds lowers it to 1 and leaves the text; the one at 5 reaches 0 and clears it. Text
        // assigned to the field directly is not counted, so a pending call can still clear it.
        ++pendingClears_;
        Invoke<&TextLabel::ClearIfLast>(clearAfter);
    }
}

void TextLabel::ClearIfLast() {
    if (--pendingClears_ == 0) text.clear();
}

void TextLabel::OnEnable() {
    world().EnsureSystem<InterfaceSystem>().AddGraphic(*this, *this);
}

void TextLabel::OnDisable() {
    if (auto* s = world().GetSystem<InterfaceSystem>()) s->RemoveGraphic(*this);
}

void TextLabel::PaintInterface(InterfacePainter& painter, const ScreenRect& rect) {
    if (backgroundColor.a > 0.f && !text.empty())
        painter.FillRect(rect.min(), rect.max(), backgroundColor);
    // Text shrinks with its element's object (a layout fitted to a small screen).
    const float k = std::abs(transform().lossyScale().y);
    // A label scaled to zero height keeps its plain font size, so the painter is not given a size
    // of zero on that account.
    painter.Text(text, rect.min(), rect.max(), color, k > 0.f ? fontSize * k : fontSize, alignment,
                 wrap);
}

TextLabel* TextLabel::FindIn(const SceneObject& object) {
    // Active means switched on itself: a panel authored hidden still lends its buttons' labels.
    if (!object.activeSelf() || object.destroyPending()) return nullptr;
    // Tests the label's own enabled flag, not whether it is active in the scene, so that a hidden
    // parent does not rule it out. The object's own labels come before those of its children,
    // which are searched depth first.
    for (const auto& c : object.components())
        if (auto* t = dynamic_cast<TextLabel*>(c.get()); t && t->enabled() && !t->destroyPending())
            return t;
    const Transform& tr = object.transform();
    for (size_t i = 0; i < tr.childCount(); ++i)
        if (TextLabel* t = FindIn(tr.GetChild(i)->object())) return t;
    return nullptr;
}

}  // namespace waymark
