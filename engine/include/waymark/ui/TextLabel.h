#pragma once
// A text label of the interface: UTF-8 text in the DejaVu font, placed in its ScreenRect by
// `alignment` and wrapped at the rectangle's width when `wrap` is set. Levels write it from event
// lists with SetText; a label with `clearAfter` is a passing message (pickups, subtitles).

#include <string>

#include "waymark/core/Component.h"
#include "waymark/core/Math.h"
#include "waymark/ui/InterfaceGraphic.h"
#include "waymark/ui/InterfacePainter.h"

namespace waymark {

class SceneObject;

class TextLabel : public Component, public InterfaceGraphic {
public:
    std::string text;
    Color color{0.f, 0.f, 0.f, 1.f};
    /// Line height in pixels.
    float fontSize = 24.f;
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wrap = true;
    /// Seconds of game time after the last SetText that the text clears itself; 0 keeps it.
    float clearAfter = 0.f;
    /// Filled behind the rectangle while the label has text (transparent by default).
    Color backgroundColor{0.f, 0.f, 0.f, 0.f};

    /// Replaces the text; with `clearAfter` set, the new text clears itself that long after.
    void SetText(const std::string& value);

    void OnEnable() override;
    void OnDisable() override;
    void PaintInterface(InterfacePainter& painter, const ScreenRect& rect) override;

    /// The first enabled text label on `object` or below it, depth first, skipping objects
    /// switched off themselves (a hidden parent panel does not hide them); nullptr when none.
    static TextLabel* FindIn(const SceneObject& object);

private:
    void ClearIfLast();
    // SetText calls whose clearing is still to come: only the last one's clears the text, so a
    // message set twice in a row stays its full time.
    int pendingClears_ = 0;
};

}  // namespace waymark
