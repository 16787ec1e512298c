#pragma once
// A button: a click (pointer down and up again on it), or a keyboard or gamepad press while it
// has the focus, raises `onClick`. Code adds click listeners to `onClick` too.

#include "waymark/events/EventList.h"
#include "waymark/ui/Selectable.h"

namespace waymark {

class Button : public Selectable {
public:
    EventList onClick;

    /// Raises onClick when the button is interactable.
    void Click();

    void Submit() override { Click(); }
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

private:
    int pressId_ = 0;
    bool pressed_ = false;
};

}  // namespace waymark
