#pragma once
// Real devices through SDL2: the window's event loop hands every SDL_Event to HandleEvent, which
// turns keyboard, mouse, game controller and touch events into device changes of an
// InputSystem. It also carries out pointer lock (relative mouse mode) and visibility.
//
// The backend must be destroyed before the world whose InputSystem it feeds.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "waymark/input/InputSystem.h"

// SDL's types, named here so that users of the backend need SDL's headers only where they make
// or read events.
struct SDL_Window;
struct _SDL_GameController;
union SDL_Event;

namespace waymark {

struct DeviceScriptEvent;

class SdlInputBackend final : public PointerHost {
public:
    /// `window` gives the size that touch coordinates scale to and that flips y; without one the
    /// input system's screen size is used.
    explicit SdlInputBackend(InputSystem& input, SDL_Window* window = nullptr);
    ~SdlInputBackend() override;
    SdlInputBackend(const SdlInputBackend&) = delete;
    SdlInputBackend& operator=(const SdlInputBackend&) = delete;

    /// Takes one event; returns true when it was an input event.
    bool HandleEvent(const SDL_Event& event);
    void SetWindow(SDL_Window* window);
    /// With this on, the left mouse button acts as a finger on the touchscreen (to try touch
    /// layouts on a desktop) instead of as a mouse button.
    void SetMouseAsTouch(bool on) { mouseAsTouch_ = on; }
    bool mouseAsTouch() const { return mouseAsTouch_; }

    void ApplyPointerState(bool locked, bool visible) override;

    /// The key at an SDL scancode (an SDL_Scancode value), by position on the keyboard.
    static std::optional<Key> KeyFromScancode(int scancode);

    /// The SDL events a real device would send for an input script's device line (a tap is a
    /// press and a release, a stick two axis motions): at most kMaxScriptEvents, written to
    /// `out`; returns how many. The pointer log line has none (0). Positions follow the
    /// window's size; scripted pointer motion starts where the input system has the pointer.
    static constexpr int kMaxScriptEvents = 2;
    int ScriptEventsToSdl(const DeviceScriptEvent& event, SDL_Event* out);

    /// Finger id used for the mouse when it acts as a finger.
    static constexpr int64_t kMouseFingerId = -1000;
    /// Stick values below this length read as 0; above the upper one as full.
    static constexpr float kStickDeadZoneMin = 0.125f;
    static constexpr float kStickDeadZoneMax = 0.925f;

private:
    Vec2 WindowSize() const;
    Vec2 ScreenPoint(float x, float y) const;
    void UpdateStick(GamepadStick stick);

    InputSystem& input_;
    SDL_Window* window_;
    bool mouseAsTouch_ = false;
    bool ownsControllerSubsystem_ = false;
    std::vector<_SDL_GameController*> controllers_;
    float axes_[4] = {0.f, 0.f, 0.f, 0.f};  // left x, left y, right x, right y (SDL: y down)
    // Where scripted mouse lines have put the pointer, in SDL's window coordinates (y down).
    std::optional<Vec2> scriptMouse_;
    uint32_t scriptButtons_ = 0;
    std::unordered_map<int64_t, Vec2> scriptFingers_;  // scripted fingers down, where they are
};

}  // namespace waymark
