#pragma once
// An on-screen button for touch layouts: on an element with a ScreenRect, it holds the button
// control at `controlPath` down while a pointer is pressed on the element, so the actions bound
// to that control (a jump bound to "<Gamepad>/buttonSouth", say) see a real press.

#include <optional>
#include <string>

#include "waymark/core/Component.h"
#include "waymark/ui/PointerEvent.h"
#include "waymark/input/InputControls.h"

namespace waymark {

class OnScreenButton : public Component, public PointerListener {
public:
    std::string controlPath = "<Gamepad>/buttonSouth";

    bool held() const { return pressCount_ > 0; }

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

private:
    void Feed(float level);
    std::optional<ControlId> control_;
    std::optional<std::string> resolved_;  // the path control_ was resolved from
    int pressCount_ = 0;                   // pointers currently down on the button
};

}  // namespace waymark
