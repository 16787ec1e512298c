#pragma once
// The device lines of an input script (docs/input-script.md): timed key, mouse, gamepad, touch
// and pointer events for headless runs and tests. A line is parsed once, when the script is
// read, so that a malformed line is reported before the run starts; applying it writes the
// device change into an InputSystem, where the next frame's sample sees it.
//
//     key down leftShift          mouse move 4 -2          gamepad stick left 0 1
//     key tap e                   mouse to 640 360         gamepad down buttonSouth
//     touch down 0 100 200        touch move 0 110 200     touch up 0
//     pointer                     (logs the pointer lock and visibility)
//     mouse at 640 360            mouse delta 3 -1         release all
//     (the last three are what recordings of a window add: the pointer put somewhere without
//     motion, motion without the pointer moving, as while it is locked, and focus lost)

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "waymark/core/Math.h"
#include "waymark/core/Result.h"
#include "waymark/input/InputControls.h"

namespace waymark {

class InputSystem;

/// One parsed device line.
struct DeviceScriptEvent {
    enum class Kind : uint8_t {
        KeyDown,
        KeyUp,
        KeyTap,
        MouseMove,
        MouseTo,
        MouseAt,
        MouseDelta,
        MouseDown,
        MouseUp,
        MouseTap,
        MouseScroll,
        GamepadStick,
        GamepadDown,
        GamepadUp,
        GamepadTap,
        GamepadTrigger,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        PointerLog,
        ReleaseAll,
    };
    Kind kind = Kind::KeyDown;
    int code = 0;  // the key, mouse button, gamepad button, stick or trigger
    int64_t finger = 0;
    Vec2 value{0.f};
    bool hasValue = false;
};

/// True for the verbs this file handles: key, mouse, gamepad, touch, pointer, release.
bool IsDeviceScriptVerb(std::string_view verb);
/// Parses the words after the verb; fails with a message naming what was expected.
Result ParseDeviceScriptLine(std::string_view verb, std::span<const std::string_view> args,
                             DeviceScriptEvent& out);
void ApplyDeviceScriptEvent(InputSystem& input, const DeviceScriptEvent& event);

}  // namespace waymark
