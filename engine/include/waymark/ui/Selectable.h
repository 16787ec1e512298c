#pragma once
// Base of the interface controls a player operates (buttons, sliders, toggles): they answer the
// pointer (mouse and touch) and, for menus, keyboard and gamepad focus. The InterfaceSystem moves
// the focus between the enabled ones with the arrow keys or the d-pad and presses the focused
// one with Enter or the gamepad's south button.

#include "waymark/core/Component.h"
#include "waymark/ui/PointerEvent.h"

namespace waymark {

class ScreenRect;

class Selectable : public Component, public PointerListener {
public:
    /// Whether the player can operate the control.
    bool interactable = true;

    /// The ScreenRect on the same object, or nullptr.
    ScreenRect* rect() const;
    bool focused() const;

    /// Keyboard or gamepad press of the focused control.
    virtual void Submit() {}
    /// A navigation step (dx, dy of -1, 0 or 1) while focused; true when the control used it
    /// (a slider takes left and right), false to let the focus move.
    virtual bool Navigate(int /*dx*/, int /*dy*/) { return false; }

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& event) override;
};

}  // namespace waymark
