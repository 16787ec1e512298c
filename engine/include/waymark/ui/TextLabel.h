#pragma once
// A text label of the interface: UTF-8 text in the DejaVu font, placed in its ScreenRect by
// `alignment` and wrapped at the rectangle's width when `wrap` is set.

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

    void SetText(std::string_view value) { text.assign(value); }

    void OnEnable() override;
    void OnDisable() override;
    void PaintInterface(InterfacePainter& painter, const ScreenRect& rect) override;

    /// The first enabled text label on `object` or below it, depth first, skipping objects
    /// switched off themselves (a hidden parent panel does not hide them); nullptr when none.
    static TextLabel* FindIn(const SceneObject& object);
};

}  // namespace waymark
