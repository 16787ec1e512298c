#pragma once
// A horizontal slider between `minValue` and `maxValue`. The pointer drags it, left and right
// step it while it has the focus; setting a value notifies `onValueChanged` only when the value
// changes.

#include "waymark/events/EventList.h"
#include "waymark/ui/InterfaceGraphic.h"
#include "waymark/ui/Selectable.h"

namespace waymark {

class Slider : public Selectable, public PointerDragHandler, public InterfaceGraphic {
public:
    float minValue = 0.f;
    float maxValue = 1.f;
    float value = 0.f;
    /// Values snap to whole numbers.
    bool wholeNumbers = false;
    EventList onValueChanged;
    Color trackColor{0.25f, 0.25f, 0.3f, 1.f};
    Color fillColor{0.9f, 0.75f, 0.3f, 1.f};

    /// Sets the value, held within the range; raises onValueChanged when it changed.
    void SetValue(float v);
    /// Sets it without notifying.
    void SetValueWithoutNotify(float v);

    bool Navigate(int dx, int dy) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerDrag(const PointerEvent& event) override;
    void PaintInterface(InterfacePainter& painter, const ScreenRect& rect) override;

private:
    float Held(float v) const;
    void SetFromPointer(Vec2 position);
};

}  // namespace waymark
