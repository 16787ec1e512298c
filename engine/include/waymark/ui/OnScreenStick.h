#pragma once
// An on-screen stick for touch layouts: sits on the knob element (with a ScreenRect). While a
// pointer holds the knob, the knob follows it within `movementRange` pixels of where it started
// and the stick feeds its offset, scaled to the unit disc, into the control at `controlPath`
// ("<Gamepad>/leftStick" by default), so the actions bound to that control move as with a real
// stick. Released, the knob springs back and the control reads zero.

#include <optional>
#include <string>

#include "waymark/core/Component.h"
#include "waymark/input/InputControls.h"
#include "waymark/ui/PointerEvent.h"

namespace waymark {

class OnScreenStick : public Component, public PointerListener, public PointerDragHandler {
public:
    std::string controlPath = "<Gamepad>/leftStick";
    /// How far the knob may move from its start, in pixels.
    float movementRange = 50.f;

    /// The value being fed, in the unit disc.
    Vec2 value() const { return value_; }
    bool held() const { return held_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerDrag(const PointerEvent& event) override;

private:
    void MoveTo(Vec2 pointer);
    void Release();

    std::optional<ControlId> control_;
    std::optional<std::string> resolved_;  // the path control_ was resolved from
    Vec3 origin_{0.f};                     // the knob's local position at rest
    Vec2 value_{0.f};
    bool held_ = false;
    int pointerId_ = 0;
};

}  // namespace waymark
