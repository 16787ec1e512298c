#pragma once
// Implemented by components that draw themselves in the interface layer (images, text labels,
// sliders, toggles). They register with the InterfaceSystem while enabled; each frame that is
// drawn, every registered graphic paints its object's ScreenRect, bottom-most first.

namespace waymark {

class InterfacePainter;
class ScreenRect;

class InterfaceGraphic {
public:
    virtual ~InterfaceGraphic() = default;
    /// Paints into `painter` within `rect` (the ScreenRect on the same object).
    virtual void PaintInterface(InterfacePainter& painter, const ScreenRect& rect) = 0;
};

}  // namespace waymark
