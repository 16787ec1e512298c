#pragma once
// An on/off check box: a click or a focused press flips `isOn`; a change of state raises
// `onValueChanged`.

#include "waymark/events/EventList.h"
#include "waymark/ui/InterfaceGraphic.h"
#include "waymark/ui/Selectable.h"

namespace waymark {

class Toggle : public Selectable, public InterfaceGraphic {
public:
    bool isOn = false;
    EventList onValueChanged;
    Color boxColor{0.95f, 0.95f, 0.95f, 1.f};
    Color checkColor{0.1f, 0.1f, 0.1f, 1.f};

    /// Sets the state; raises onValueChanged when it changed.
    void SetIsOn(bool on);

    void Submit() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void PaintInterface(InterfacePainter& painter, const ScreenRect& rect) override;

private:
    bool pressed_ = false;
    int pressId_ = 0;
};

}  // namespace waymark
