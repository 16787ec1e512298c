#pragma once
// A filled rectangle of the interface: a panel, a button's face, a full-screen fade. Drawn in
// `color` (its alpha times the element's opacity), through `texture` when one is set.

#include "waymark/core/Component.h"
#include "waymark/core/Math.h"
#include "waymark/ui/InterfaceGraphic.h"

namespace waymark {

class Texture;

class ScreenImage : public Component, public InterfaceGraphic {
public:
    Color color{1.f, 1.f, 1.f, 1.f};
    /// Optional picture, tinted by `color`.
    Texture* texture = nullptr;
    /// Radius of the rounded corners in pixels (without a picture); half the shorter side makes
    /// a disc: an on-screen stick, a round button.
    float cornerRadius = 0.f;

    void OnEnable() override;
    void OnDisable() override;
    void PaintInterface(InterfacePainter& painter, const ScreenRect& rect) override;
};

}  // namespace waymark
