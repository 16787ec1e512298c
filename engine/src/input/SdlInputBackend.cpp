/*
 * Feeds the engine's input system from SDL events, and builds SDL events from script lines so that
 * HandleEvent can take both. Input flows from HandleEvent through the lookup tables and
 * UpdateStick into input_, changing SDL's y-down positions to the engine's y-up ones on the way.
 * ScriptEventsToSdl runs the other way: it undoes those conversions and only fills in events,
 * leaving the caller to deliver them. It keeps the script's pointer, held buttons and fingers
 * between calls, so script events must be passed in order, once each. The object registers itself
 * as the pointer host on construction and withdraws on destruction, so input_ must outlive it.
 */
#include "waymark/input/SdlInputBackend.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <SDL2/SDL.h>

#include "waymark/core/Log.h"
#include "waymark/input/ScriptedInput.h"

namespace waymark {

SdlInputBackend::SdlInputBackend(InputSystem& input, SDL_Window* window)
    : input_(input), window_(window) {
    // SDL_InitSubSystem returns 0 on success. The result is kept so that the destructor gives back
    // the subsystem only if this object took it; after a failure, keyboard, mouse and touch still
    // work.
    ownsControllerSubsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (window_) input_.SetScreenSize(WindowSize());
    input_.SetPointerHost(this);
}

SdlInputBackend::~SdlInputBackend() {
    // Withdraw first, so that the input system holds no pointer to an object that is being torn
    // down. Controllers are closed next, while their subsystem is still running.
    input_.SetPointerHost(nullptr);
    for (SDL_GameController* c : controllers_)
        SDL_GameControllerClose(c);
    if (ownsControllerSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// A null window leaves the last screen size in place. The pointer state is applied again because a
// grab belongs to one window and the new one has not had it yet.
void SdlInputBackend::SetWindow(SDL_Window* window) {
    window_ = window;
    if (window_) input_.SetScreenSize(WindowSize());
    ApplyPointerState(input_.pointerLocked(), input_.pointerVisible());
}

Vec2 SdlInputBackend::WindowSize() const {
    // Without a window the input system's own size stands in, so that flipping y and scaling
    // touches still have a height and width to work with.
    if (!window_) return input_.screenSize();
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return Vec2(static_cast<float>(w), static_cast<float>(h));
}

// SDL counts y down from the top; the engine's screen space counts it up from the bottom.
Vec2 SdlInputBackend::ScreenPoint(float x, float y) const {
    // In a window 600 high, SDL's y of 150 becomes 450.
    return Vec2(x, WindowSize().y - y);
}

// Scancodes name physical key positions, so a binding stays in the same place whatever the
// keyboard layout. Keys with no counterpart give nullopt. ScancodeOf builds its reverse table from
// this function, so a key added here works in scripts too.
std::optional<Key> SdlInputBackend::KeyFromScancode(int scancode) {
    const auto code = static_cast<SDL_Scancode>(scancode);
    // The three range checks use offsets, so Key must list its letters, digits 1 to 9 and F1 to
    // F12 without gaps and in SDL's order. For example, SDL_SCANCODE_C is 2 past A and gives the
    // value of Key::A plus 2.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return Key(int(Key::A) + (code - SDL_SCANCODE_A));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return Key(int(Key::Digit1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return Key(int(Key::F1) + (code - SDL_SCANCODE_F1));
    // Zero is handled here because SDL places it after 9, outside the range that starts at 1.
    switch (code) {
        case SDL_SCANCODE_0:
            return Key::Digit0;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
            return Key::Enter;
        // Both Enter keys give the same Key, so the reverse lookup has to choose one of them; see
        // ScancodeOf.
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_DELETE:
            return Key::Delete;
        case SDL_SCANCODE_INSERT:
            return Key::Insert;
        case SDL_SCANCODE_HOME:
            return Key::Home;
        case SDL_SCANCODE_END:
            return Key::End;
        case SDL_SCANCODE_PAGEUP:
            return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN:
            return Key::PageDown;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightCtrl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        case SDL_SCANCODE_LGUI:
            return Key::LeftMeta;
        case SDL_SCANCODE_RGUI:
            return Key::RightMeta;
        case SDL_SCANCODE_UP:
            return Key::UpArrow;
        case SDL_SCANCODE_DOWN:
            return Key::DownArrow;
        case SDL_SCANCODE_LEFT:
            return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return Key::RightArrow;
        case SDL_SCANCODE_MINUS:
            return Key::Minus;
        case SDL_SCANCODE_EQUALS:
            return Key::Equals;
        case SDL_SCANCODE_LEFTBRACKET:
            return Key::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET:
            return Key::RightBracket;
        case SDL_SCANCODE_BACKSLASH:
            return Key::Backslash;
        case SDL_SCANCODE_SEMICOLON:
            return Key::Semicolon;
        case SDL_SCANCODE_APOSTROPHE:
            return Key::Quote;
        case SDL_SCANCODE_COMMA:
            return Key::Comma;
        case SDL_SCANCODE_PERIOD:
            return Key::Period;
        case SDL_SCANCODE_SLASH:
            return Key::Slash;
        case SDL_SCANCODE_GRAVE:
            return Key::Backquote;
        case SDL_SCANCODE_CAPSLOCK:
            return Key::CapsLock;
        default:
            return std::nullopt;
    }
}

namespace {

// Buttons are named by their place on the pad, not by the letter printed on them. Buttons not
// listed, such as the guide button, give nullopt.
std::optional<GamepadButton> ButtonOf(uint8_t b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::South;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::East;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadButton::West;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadButton::North;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::Select;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return GamepadButton::LeftStickPress;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return GamepadButton::RightStickPress;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DpadRight;
        default:
            return std::nullopt;
    }
}

// The extra side buttons give nullopt; HandleEvent then moves the pointer but sets no button.
std::optional<MouseButton> MouseOf(uint8_t b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        default:
            return std::nullopt;
    }
}

// Sint16 reaches one step further down than up: -32768 / 32767 is just below -1, and the max
// brings it back to -1.
float Axis(Sint16 v) {
    return std::max(-1.f, static_cast<float>(v) / 32767.f);
}

}  // namespace

// SDL reports one axis per event, so both halves are read from axes_: left x and y at 0 and 1,
// right x and y at 2 and 3. The y value is negated because SDL counts stick y down.
void SdlInputBackend::UpdateStick(GamepadStick stick) {
    const int base = stick == GamepadStick::Left ? 0 : 2;
    Vec2 v(axes_[base], -axes_[base + 1]);
    // Radial dead zone: a resting stick reads 0 and a stick near its rim reads full.
    const float len = glm::length(v);
    // This branch also keeps a centred stick, with length 0, away from the division by len below,
    // which relies on kStickDeadZoneMin being above zero.
    if (len < kStickDeadZoneMin) {
        v = Vec2(0.f);
    } else {
        // The length is stretched from the range between the two limits to 0..1 and the direction
        // is kept. A stick whose length lies halfway between them comes out with length 0.5, and
        // anything past the upper limit stays at 1.
        const float scaled =
            std::min(1.f, (len - kStickDeadZoneMin) / (kStickDeadZoneMax - kStickDeadZoneMin));
        v = v / len * scaled;
    }
    input_.SetGamepadStick(stick, v);
}

// Returns true for device events, even when the key or button has no mapping and nothing is set.
// Window events and unknown types return false, so the caller can go on to use them.
bool SdlInputBackend::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat sends further key-down events while a key is held; dropping them leaves
            // one SetKey call per press and one per release.
            if (e.key.repeat) return true;
            if (auto key = KeyFromScancode(e.key.keysym.scancode))
                input_.SetKey(*key, e.type == SDL_KEYDOWN);
            return true;

        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // already seen as a touch
            const Vec2 pos = ScreenPoint(float(e.motion.x), float(e.motion.y));
            input_.SetMousePosition(pos);
            // The delta comes from SDL's relative values, not from the difference of two
            // positions, so it still works in relative mode, where the pointer itself stays put.
            input_.AddMouseDelta(Vec2(float(e.motion.xrel), -float(e.motion.yrel)));
            // With the mouse standing in for a finger, only a move with the left button held is a
            // touch move; a hovering mouse touches nothing.
            if (mouseAsTouch_ && (e.motion.state & SDL_BUTTON_LMASK))
                input_.TouchMove(kMouseFingerId, pos);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also makes mouse events out of touches. Those are skipped, since the finger
            // cases have handled the touch already.
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const Vec2 pos = ScreenPoint(float(e.button.x), float(e.button.y));
            input_.SetMousePosition(pos);
            // In this mode the left button becomes a touch and does not reach SetMouseButton. The
            // right and middle buttons still act as mouse buttons.
            if (mouseAsTouch_ && e.button.button == SDL_BUTTON_LEFT) {
                if (down)
                    input_.TouchDown(kMouseFingerId, pos);
                else
                    input_.TouchUp(kMouseFingerId, pos);
            } else if (auto b = MouseOf(e.button.button)) {
                input_.SetMouseButton(*b, down);
            }
            return true;
        }
        case SDL_MOUSEWHEEL: {
            // With a flipped wheel direction SDL delivers the opposite signs; multiplying by -1
            // turns them back.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            input_.AddMouseScroll(Vec2(float(e.wheel.x), float(e.wheel.y)) * flip);
            return true;
        }

        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger coordinates are fractions of the window.
            const Vec2 size = WindowSize();
            // In an 800 by 600 window, a finger at (0.25, 0.25) lands at (200, 450).
            const Vec2 pos(e.tfinger.x * size.x, (1.f - e.tfinger.y) * size.y);
            const int64_t id = static_cast<int64_t>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN)
                input_.TouchDown(id, pos);
            else if (e.type == SDL_FINGERMOTION)
                input_.TouchMove(id, pos);
            else
                input_.TouchUp(id, pos);
            return true;
        }

        case SDL_CONTROLLERDEVICEADDED:
            // Here "which" is a device index, the number that SDL_GameControllerOpen takes. In the
            // removal event below it is an instance id, which is why that case compares through
            // the joystick. A controller that fails to open is not listed.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
                controllers_.push_back(c);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
                SDL_Joystick* j = SDL_GameControllerGetJoystick(*it);
                if (j && SDL_JoystickInstanceID(j) == e.cdevice.which) {
                    SDL_GameControllerClose(*it);
                    controllers_.erase(it);
                    // The loop must end here, since erase has made the iterator invalid.
                    break;
                }
            }
            // No further events come from a removed pad, so a stick or button held at that moment
            // would stay held. axes_ is cleared too, because UpdateStick combines a new value on
            // one axis with the stored value of the other. All pads share this state, so removing
            // one also resets what another was holding.
            for (float& a : axes_)
                a = 0.f;
            input_.SetGamepadStick(GamepadStick::Left, Vec2(0.f));
            input_.SetGamepadStick(GamepadStick::Right, Vec2(0.f));
            input_.SetGamepadTrigger(GamepadTrigger::Left, 0.f);
            input_.SetGamepadTrigger(GamepadTrigger::Right, 0.f);
            for (int b = 0; b < kGamepadButtonCount; ++b)
                input_.SetGamepadButton(GamepadButton(b), false);
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            const float v = Axis(e.caxis.value);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    axes_[0] = v;
                    UpdateStick(GamepadStick::Left);
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    axes_[1] = v;
                    UpdateStick(GamepadStick::Left);
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    axes_[2] = v;
                    UpdateStick(GamepadStick::Right);
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    axes_[3] = v;
                    UpdateStick(GamepadStick::Right);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    // Triggers run from 0 to 1, so a negative value, which a script can produce,
                    // counts as released.
                    input_.SetGamepadTrigger(GamepadTrigger::Left, std::max(0.f, v));
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    input_.SetGamepadTrigger(GamepadTrigger::Right, std::max(0.f, v));
                    break;
                default:
                    break;
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto b = ButtonOf(e.cbutton.button))
                input_.SetGamepadButton(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;

        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESIZED) {
                // The event carries the new width and height in data1 and data2, so the window
                // need not be asked. A resize by the user can send both kinds of event, which sets
                // the same size twice.
                input_.SetScreenSize(Vec2(float(e.window.data1), float(e.window.data2)));
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys released while another window has focus never reach us.
                input_.ReleaseAll();
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                // The wanted pointer state is kept by the input system, so it can be put in force
                // again once the window is back in front.
                ApplyPointerState(input_.pointerLocked(), input_.pointerVisible());
            }
            return false;
        default:
            return false;
    }
}

void SdlInputBackend::ApplyPointerState(bool locked, bool visible) {
    // Relative mode keeps the pointer inside the window, hides it and reports raw motion.
    if (SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE) != 0 && window_)
        SDL_SetWindowGrab(window_, locked ? SDL_TRUE : SDL_FALSE);
    // A locked pointer is hidden even if it is meant to be visible. The grab above is only the
    // fallback for systems where relative mode is refused: it confines the pointer without giving
    // endless motion.
    SDL_ShowCursor(visible && !locked ? SDL_ENABLE : SDL_DISABLE);
}

// --- Script lines as SDL events --------------------------------------------------------------

namespace {

// The table is built once, on first use, by running KeyFromScancode over the scancodes, so the two
// directions cannot drift apart. A value outside Key's range gives SDL_SCANCODE_UNKNOWN.
SDL_Scancode ScancodeOf(Key key) {
    static const auto table = [] {
        std::array<SDL_Scancode, kKeyCount> t{};
        t.fill(SDL_SCANCODE_UNKNOWN);
        // Counting down lets a lower scancode overwrite a higher one: the keypad Enter is written
        // first and then replaced by Return, so a script's Enter is the main key.
        for (int c = SDL_NUM_SCANCODES - 1; c > 0; --c)  // the first scancode of a key wins
            if (auto k = SdlInputBackend::KeyFromScancode(c)) t[int(*k)] = SDL_Scancode(c);
        return t;
    }();
    const int i = static_cast<int>(key);
    return i >= 0 && i < kKeyCount ? table[i] : SDL_SCANCODE_UNKNOWN;
}

// Searches ButtonOf for the match. An SDL button without a mapping gives an empty optional, which
// equals no button. Callers must check for -1 before they narrow the result to a byte.
int SdlButtonOf(GamepadButton button) {
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
        if (ButtonOf(uint8_t(b)) == button) return b;
    return -1;
}

uint8_t SdlMouseButtonOf(MouseButton b) {
    switch (b) {
        case MouseButton::Right:
            return SDL_BUTTON_RIGHT;
        case MouseButton::Middle:
            return SDL_BUTTON_MIDDLE;
        default:
            return SDL_BUTTON_LEFT;
    }
}

// The reverse of Axis. The clamp comes first because a float outside the range of Sint16 cannot be
// converted safely. The fraction is cut off: 0.5 becomes 16383 and reads back as about 0.49998.
Sint16 AxisValue(float v) {
    return static_cast<Sint16>(std::clamp(v, -1.f, 1.f) * 32767.f);
}

}  // namespace

// Returns how many events were written to out: 0, 1 or 2, so out needs room for two. Zero means
// the line has no SDL form, such as a key without a scancode. Taps write the press before the
// release.
int SdlInputBackend::ScriptEventsToSdl(const DeviceScriptEvent& e, SDL_Event* out) {
    using Kind = DeviceScriptEvent::Kind;
    const Vec2 size = WindowSize();
    if (!scriptMouse_) {
        // From where the input system has the pointer, as a headless run moves it from there.
        const Vec2 p = input_.mousePosition();
        scriptMouse_ = Vec2(p.x, size.y - p.y);
    }
    // Kept in SDL's y-down window coordinates, and unrounded, so that fractions of a pixel add up
    // over several moves.
    Vec2& mouse = *scriptMouse_;
    const Uint32 windowId = window_ ? SDL_GetWindowID(window_) : 0;
    const Uint32 now = SDL_GetTicks();
    auto key = [&](SDL_Event& ev, bool down) {
        // Clearing the event also leaves repeat at 0; HandleEvent would drop the key otherwise.
        SDL_zero(ev);
        ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        ev.key.timestamp = now;
        ev.key.windowID = windowId;
        ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        ev.key.keysym.scancode = ScancodeOf(Key(e.code));
        ev.key.keysym.sym = SDL_GetKeyFromScancode(ev.key.keysym.scancode);
    };
    auto motion = [&](SDL_Event& ev, Vec2 to) {
        // Clearing leaves "which" at 0, so HandleEvent does not take the event for a mouse event
        // made from a touch.
        SDL_zero(ev);
        ev.type = SDL_MOUSEMOTION;
        ev.motion.timestamp = now;
        ev.motion.windowID = windowId;
        // Carrying the held buttons lets HandleEvent recognise a scripted drag when the mouse acts
        // as a finger.
        ev.motion.state = scriptButtons_;
        // The relative motion has to be worked out before mouse takes the new position; afterwards
        // the difference would be zero.
        ev.motion.xrel = static_cast<Sint32>(std::lround(to.x - mouse.x));
        ev.motion.yrel = static_cast<Sint32>(std::lround(to.y - mouse.y));
        mouse = to;
        ev.motion.x = static_cast<Sint32>(std::lround(mouse.x));
        ev.motion.y = static_cast<Sint32>(std::lround(mouse.y));
    };
    auto button = [&](SDL_Event& ev, bool down) {
        SDL_zero(ev);
        const uint8_t b = SdlMouseButtonOf(MouseButton(e.code));
        ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        ev.button.timestamp = now;
        ev.button.windowID = windowId;
        ev.button.button = b;
        ev.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        ev.button.clicks = 1;
        ev.button.x = static_cast<Sint32>(std::lround(mouse.x));
        ev.button.y = static_cast<Sint32>(std::lround(mouse.y));
        // One bit per button, as SDL's motion state has it: left is 1, middle 2 and right 4. The
        // next motion event reports this mask.
        if (down)
            scriptButtons_ |= SDL_BUTTON(b);
        else
            scriptButtons_ &= ~SDL_BUTTON(b);
    };
    auto pad = [&](SDL_Event& ev, bool down) {
        SDL_zero(ev);
        ev.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        ev.cbutton.timestamp = now;
        // The cases below check for -1 first; cast to a byte it would become 255.
        ev.cbutton.button = static_cast<uint8_t>(SdlButtonOf(GamepadButton(e.code)));
        ev.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    };
    auto axis = [&](SDL_Event& ev, int which, float value) {
        SDL_zero(ev);
        ev.type = SDL_CONTROLLERAXISMOTION;
        ev.caxis.timestamp = now;
        ev.caxis.axis = static_cast<uint8_t>(which);
        ev.caxis.value = AxisValue(value);
    };
    auto finger = [&](SDL_Event& ev, Uint32 type, Vec2 at) {
        SDL_zero(ev);
        ev.type = type;
        ev.tfinger.timestamp = now;
        ev.tfinger.touchId = 1;
        ev.tfinger.fingerId = static_cast<SDL_FingerID>(e.finger);
        ev.tfinger.windowID = windowId;
        // Fractions of the window, y down; script positions are pixels with y up.
        ev.tfinger.x = size.x > 0.f ? at.x / size.x : 0.f;
        // The reverse of the finger case in HandleEvent: y 450 in a window 600 high gives 0.25. A
        // zero size gives 0 instead of a division by zero.
        ev.tfinger.y = size.y > 0.f ? 1.f - at.y / size.y : 0.f;
        ev.tfinger.pressure = type == SDL_FINGERUP ? 0.f : 1.f;
    };
    switch (e.kind) {
        case Kind::KeyDown:
        case Kind::KeyUp:
            if (ScancodeOf(Key(e.code)) == SDL_SCANCODE_UNKNOWN) return 0;
            key(out[0], e.kind == Kind::KeyDown);
            return 1;
        case Kind::KeyTap:
            if (ScancodeOf(Key(e.code)) == SDL_SCANCODE_UNKNOWN) return 0;
            key(out[0], true);
            key(out[1], false);
            return 2;
        case Kind::MouseMove:  // y up in scripts, down in SDL
            // From SDL position (100, 200), a script move of (10, 5) goes to (110, 195) with yrel
            // -5, which HandleEvent turns back into 5 upwards.
            motion(out[0], mouse + Vec2(e.value.x, -e.value.y));
            return 1;
        case Kind::MouseTo:
            motion(out[0], Vec2(e.value.x, size.y - e.value.y));
            return 1;
        case Kind::MouseAt:  // the pointer put somewhere, with no motion
            motion(out[0], Vec2(e.value.x, size.y - e.value.y));
            // motion() has already moved the stored pointer, so the next MouseMove starts from
            // here although no movement is reported.
            out[0].motion.xrel = out[0].motion.yrel = 0;
            return 1;
        case Kind::MouseDelta:  // motion while the pointer stays (locked)
            // Moving to the current place fills in the event and leaves the stored pointer alone;
            // the relative values are then replaced by the script's.
            motion(out[0], mouse);
            out[0].motion.xrel = static_cast<Sint32>(std::lround(e.value.x));
            out[0].motion.yrel = static_cast<Sint32>(std::lround(-e.value.y));
            return 1;
        case Kind::ReleaseAll:  // what the window reports when it loses the focus
            SDL_zero(out[0]);
            out[0].type = SDL_WINDOWEVENT;
            out[0].window.timestamp = now;
            out[0].window.windowID = windowId;
            // HandleEvent answers this event with ReleaseAll, the same path as a real loss of
            // focus.
            out[0].window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            return 1;
        case Kind::MouseDown:
        case Kind::MouseUp:
            button(out[0], e.kind == Kind::MouseDown);
            return 1;
        case Kind::MouseTap:
            button(out[0], true);
            button(out[1], false);
            return 2;
        case Kind::MouseScroll:
            SDL_zero(out[0]);
            out[0].type = SDL_MOUSEWHEEL;
            out[0].wheel.timestamp = now;
            out[0].wheel.windowID = windowId;
            out[0].wheel.x = static_cast<Sint32>(std::lround(e.value.x));
            // SDL's whole steps are used, so a scroll of 0.4 rounds to 0. Wheel y already counts
            // up as positive and needs no sign change.
            out[0].wheel.y = static_cast<Sint32>(std::lround(e.value.y));
            out[0].wheel.direction = SDL_MOUSEWHEEL_NORMAL;
            return 1;
        case Kind::GamepadStick: {
            const bool left = GamepadStick(e.code) == GamepadStick::Left;
            axis(out[0], left ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_RIGHTX, e.value.x);
            // y is negated here and again in UpdateStick, so script y stays up. The two axes are
            // separate events, so after the first the stick briefly has the new x with the old y.
            // Script values also pass through the dead zone, so they do not arrive unchanged.
            axis(out[1], left ? SDL_CONTROLLER_AXIS_LEFTY : SDL_CONTROLLER_AXIS_RIGHTY, -e.value.y);
            return 2;
        }
        case Kind::GamepadTrigger:
            axis(out[0],
                 GamepadTrigger(e.code) == GamepadTrigger::Left ? SDL_CONTROLLER_AXIS_TRIGGERLEFT
                                                                : SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
                 e.value.x);
            return 1;
        case Kind::GamepadDown:
        case Kind::GamepadUp:
            if (SdlButtonOf(GamepadButton(e.code)) < 0) return 0;
            pad(out[0], e.kind == Kind::GamepadDown);
            return 1;
        case Kind::GamepadTap:
            if (SdlButtonOf(GamepadButton(e.code)) < 0) return 0;
            pad(out[0], true);
            pad(out[1], false);
            return 2;
        case Kind::TouchDown:
            scriptFingers_[e.finger] = e.value;
            finger(out[0], SDL_FINGERDOWN, e.value);
            return 1;
        case Kind::TouchMove:
            scriptFingers_[e.finger] = e.value;
            finger(out[0], SDL_FINGERMOTION, e.value);
            return 1;
        case Kind::TouchUp:
        case Kind::TouchCancel: {
            // SDL has no cancelled touch: it lifts where it was last put.
            Vec2 at = e.value;
            // A cancel ignores any position it carries, and a lift without one uses the last place
            // stored for that finger. A finger that was never put down lifts at (0, 0).
            if (!e.hasValue || e.kind == Kind::TouchCancel) {
                auto it = scriptFingers_.find(e.finger);
                at = it != scriptFingers_.end() ? it->second : Vec2(0.f);
            }
            // Forgetting the finger keeps a later touch with the same id from picking up this old
            // position.
            scriptFingers_.erase(e.finger);
            finger(out[0], SDL_FINGERUP, at);
            return 1;
        }
        case Kind::PointerLog:
            return 0;
    }
    return 0;
}

}  // namespace waymark
