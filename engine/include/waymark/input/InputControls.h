#pragma once
// The controls of the input devices (keyboard keys, mouse, gamepad, touchscreen) as dense ids,
// and the binding path syntax that names them: "<Device>/control", for example
// "<Keyboard>/leftCtrl", "<Mouse>/delta", "<Gamepad>/leftStick", "<Touchscreen>/touch0/delta".
// Paths are matched without regard to case.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace waymark {

/// Physical keyboard keys, named by their position on a US layout.
enum class Key : uint8_t {
    // clang-format off
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Space, Enter, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt, LeftMeta, RightMeta,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote, Comma, Period, Slash,
    Backquote, CapsLock,
    Count
    // clang-format on
};
inline constexpr int kKeyCount = static_cast<int>(Key::Count);

enum class MouseButton : uint8_t { Left, Right, Middle, Count };
inline constexpr int kMouseButtonCount = static_cast<int>(MouseButton::Count);

enum class GamepadButton : uint8_t {
    South,  // the bottom face button
    East,
    West,
    North,
    LeftShoulder,
    RightShoulder,
    Start,
    Select,
    LeftStickPress,
    RightStickPress,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};
inline constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);

enum class GamepadStick : uint8_t { Left, Right };
enum class GamepadTrigger : uint8_t { Left, Right };

/// Fingers tracked at once; a finger's index (0 for the first finger down) is its slot.
inline constexpr int kMaxTouches = 10;

/// Dense indices of every control. Button controls hold a press level in [0, 1]; vector
/// controls hold a 2D value.
namespace control {
// Buttons.
inline constexpr int kKeyBase = 0;
inline constexpr int kAnyKey = kKeyBase + kKeyCount;
inline constexpr int kMouseButtonBase = kAnyKey + 1;
inline constexpr int kGamepadButtonBase = kMouseButtonBase + kMouseButtonCount;
inline constexpr int kLeftTrigger = kGamepadButtonBase + kGamepadButtonCount;
inline constexpr int kRightTrigger = kLeftTrigger + 1;
inline constexpr int kTouchPressAny = kRightTrigger + 1;  // <Touchscreen>/Press
inline constexpr int kTouchPressBase = kTouchPressAny + 1;
inline constexpr int kButtonCount = kTouchPressBase + kMaxTouches;

// Vectors.
inline constexpr int kMousePosition = 0;
inline constexpr int kMouseDelta = 1;
inline constexpr int kMouseScroll = 2;
inline constexpr int kLeftStick = 3;
inline constexpr int kRightStick = 4;
inline constexpr int kDpad = 5;
inline constexpr int kPrimaryTouchPosition = 6;
inline constexpr int kPrimaryTouchDelta = 7;
inline constexpr int kTouchPositionBase = 8;
inline constexpr int kTouchDeltaBase = kTouchPositionBase + kMaxTouches;
inline constexpr int kVectorCount = kTouchDeltaBase + kMaxTouches;

/// True for vector controls that hold motion since the previous frame (reset every frame).
constexpr bool IsDelta(int vector) {
    return vector == kMouseDelta || vector == kMouseScroll || vector == kPrimaryTouchDelta ||
           (vector >= kTouchDeltaBase && vector < kTouchDeltaBase + kMaxTouches);
}
}  // namespace control

/// One control: a button (press level) or a vector.
struct ControlId {
    enum class Type : uint8_t { Button, Vector };
    Type type = Type::Button;
    uint16_t index = 0;

    static constexpr ControlId Button(int i) { return {Type::Button, static_cast<uint16_t>(i)}; }
    static constexpr ControlId Vector(int i) { return {Type::Vector, static_cast<uint16_t>(i)}; }
    friend bool operator==(const ControlId&, const ControlId&) = default;
};

constexpr ControlId KeyControl(Key k) {
    return ControlId::Button(control::kKeyBase + int(k));
}
constexpr ControlId MouseButtonControl(MouseButton b) {
    return ControlId::Button(control::kMouseButtonBase + int(b));
}
constexpr ControlId GamepadButtonControl(GamepadButton b) {
    return ControlId::Button(control::kGamepadButtonBase + int(b));
}

/// The control a binding path names, or nothing when the path names no control.
std::optional<ControlId> ParseControlPath(std::string_view path);
/// The canonical path of a control ("<Keyboard>/leftCtrl").
std::string ControlPath(ControlId id);
/// Every path ParseControlPath accepts, in canonical spelling (for messages and documentation).
const std::vector<std::string>& AllControlPaths();

/// Key by its control name ("w", "leftShift", "space"), without regard to case.
std::optional<Key> KeyByName(std::string_view name);
/// The control name of a key ("leftShift").
std::string_view KeyName(Key key);
std::optional<MouseButton> MouseButtonByName(std::string_view name);
std::optional<GamepadButton> GamepadButtonByName(std::string_view name);
/// The control name of a gamepad button ("buttonSouth").
std::string_view GamepadButtonName(GamepadButton button);

/// Compares control names and paths the way bindings do: without regard to case.
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace waymark
