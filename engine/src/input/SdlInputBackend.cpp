#include "waymark/input/SdlInputBackend.h"

#include <algorithm>

#include "waymark/core/Log.h"

namespace waymark {

SdlInputBackend::SdlInputBackend(InputSystem& input, SDL_Window* window)
    : input_(input), window_(window) {
    ownsControllerSubsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (window_) input_.SetScreenSize(WindowSize());
    input_.SetPointerHost(this);
}

SdlInputBackend::~SdlInputBackend() {
    input_.SetPointerHost(nullptr);
    for (SDL_GameController* c : controllers_)
        SDL_GameControllerClose(c);
    if (ownsControllerSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInputBackend::SetWindow(SDL_Window* window) {
    window_ = window;
    if (window_) input_.SetScreenSize(WindowSize());
    ApplyPointerState(input_.pointerLocked(), input_.pointerVisible());
}

Vec2 SdlInputBackend::WindowSize() const {
    if (!window_) return input_.screenSize();
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return Vec2(static_cast<float>(w), static_cast<float>(h));
}

// SDL counts y down from the top; the engine's screen space counts it up from the bottom.
Vec2 SdlInputBackend::ScreenPoint(float x, float y) const {
    return Vec2(x, WindowSize().y - y);
}

std::optional<Key> SdlInputBackend::KeyFromScancode(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return Key(int(Key::A) + (code - SDL_SCANCODE_A));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return Key(int(Key::Digit1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return Key(int(Key::F1) + (code - SDL_SCANCODE_F1));
    switch (code) {
        case SDL_SCANCODE_0:
            return Key::Digit0;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
            return Key::Enter;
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

float Axis(Sint16 v) {
    return std::max(-1.f, static_cast<float>(v) / 32767.f);
}

}  // namespace

void SdlInputBackend::UpdateStick(GamepadStick stick) {
    const int base = stick == GamepadStick::Left ? 0 : 2;
    Vec2 v(axes_[base], -axes_[base + 1]);
    // Radial dead zone: a resting stick reads 0 and a stick near its rim reads full.
    const float len = glm::length(v);
    if (len < kStickDeadZoneMin) {
        v = Vec2(0.f);
    } else {
        const float scaled =
            std::min(1.f, (len - kStickDeadZoneMin) / (kStickDeadZoneMax - kStickDeadZoneMin));
        v = v / len * scaled;
    }
    input_.SetGamepadStick(stick, v);
}

bool SdlInputBackend::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) return true;
            if (auto key = KeyFromScancode(e.key.keysym.scancode))
                input_.SetKey(*key, e.type == SDL_KEYDOWN);
            return true;

        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // already seen as a touch
            const Vec2 pos = ScreenPoint(float(e.motion.x), float(e.motion.y));
            input_.SetMousePosition(pos);
            input_.AddMouseDelta(Vec2(float(e.motion.xrel), -float(e.motion.yrel)));
            if (mouseAsTouch_ && (e.motion.state & SDL_BUTTON_LMASK))
                input_.TouchMove(kMouseFingerId, pos);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const Vec2 pos = ScreenPoint(float(e.button.x), float(e.button.y));
            input_.SetMousePosition(pos);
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
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            input_.AddMouseScroll(Vec2(float(e.wheel.x), float(e.wheel.y)) * flip);
            return true;
        }

        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger coordinates are fractions of the window.
            const Vec2 size = WindowSize();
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
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
                controllers_.push_back(c);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
                SDL_Joystick* j = SDL_GameControllerGetJoystick(*it);
                if (j && SDL_JoystickInstanceID(j) == e.cdevice.which) {
                    SDL_GameControllerClose(*it);
                    controllers_.erase(it);
                    break;
                }
            }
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
                input_.SetScreenSize(Vec2(float(e.window.data1), float(e.window.data2)));
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys released while another window has focus never reach us.
                input_.ReleaseAll();
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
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
    SDL_ShowCursor(visible && !locked ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace waymark
