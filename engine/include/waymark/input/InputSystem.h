#pragma once
// The input devices of a world and the actions that read them. Backends (the SDL window, the
// input script of a headless run, on-screen controls) write device changes at any time between
// frames; at the start of every frame, before any component runs, the system samples them once
// into an InputFrame, updates every enabled action and delivers action notifications. Reading
// the frame or an action afterwards is a plain read and allocates nothing.
//
// Screen positions are in pixels with the origin at the bottom-left corner of the window and y
// pointing up, so that a mouse or touch delta moving up has a positive y.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "waymark/core/Math.h"
#include "waymark/core/World.h"
#include "waymark/input/InputControls.h"

namespace waymark {

class InputAction;
class InputActionAsset;
class InputSystem;

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Cancelled };

/// Name of a touch phase ("Began", "Moved", ...).
const char* TouchPhaseName(TouchPhase phase);

/// One finger on the touchscreen, as of the current frame.
struct Touch {
    /// Index of the finger among the touches: 0 for the first finger down, 1 for the second,
    /// kept while the finger stays down. The same index as "<Touchscreen>/touchN".
    int fingerIndex = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0.f};
    /// Motion since the previous frame.
    Vec2 delta{0.f};
    Vec2 startPosition{0.f};
    /// Unscaled seconds since the world started at which the finger went down.
    double startTime = 0.0;
};

/// The state of every control as sampled at the start of the current frame.
struct InputFrame {
    std::array<float, control::kButtonCount> level{};
    /// True for a button that went down since the previous frame (even if it is up again).
    std::array<bool, control::kButtonCount> pressed{};
    std::array<Vec2, control::kVectorCount> vector{};
    std::array<Touch, kMaxTouches> touches{};
    int touchCount = 0;

    float Level(ControlId id) const {
        return id.type == ControlId::Type::Button ? level[id.index] : glm::length(vector[id.index]);
    }
    Vec2 Value(ControlId id) const {
        return id.type == ControlId::Type::Button ? Vec2(level[id.index], 0.f) : vector[id.index];
    }
    bool Pressed(ControlId id) const {
        return id.type == ControlId::Type::Button && pressed[id.index];
    }
};

/// Runs right after the devices are sampled and before actions update (the interface's pointer
/// dispatch, which may feed on-screen controls in the same frame).
class InputFrameHook {
public:
    virtual ~InputFrameHook() = default;
    virtual void OnInputSampled(InputSystem& input) = 0;
};

/// The window side of pointer lock and visibility (the SDL backend implements it).
class PointerHost {
public:
    virtual ~PointerHost() = default;
    virtual void ApplyPointerState(bool locked, bool visible) = 0;
};

struct DeviceScriptEvent;

/// One change a backend makes to a device, as the input system receives it: what a recording
/// of a player's input keeps.
struct DeviceChange {
    enum class Kind : uint8_t {
        Key,             // code: Key, down
        MouseButton,     // code: MouseButton, down
        GamepadButton,   // code: GamepadButton, down
        GamepadTrigger,  // code: GamepadTrigger, value.x
        GamepadStick,    // code: GamepadStick, value
        MouseTo,         // value: position
        MouseBy,         // value: motion
        MouseAt,         // value: position, no motion
        MouseDelta,      // value: motion, the position unchanged
        MouseScroll,     // value
        TouchDown,       // finger, value: position
        TouchMove,       // finger, value: position
        TouchUp,         // finger, value: position
        TouchLift,       // finger, lifted where it is
        TouchCancel,     // finger
        ReleaseAll,
    };
    Kind kind = Kind::Key;
    int code = 0;
    bool down = false;
    int64_t finger = 0;
    Vec2 value{0.f};
};

/// Told of every device change as it arrives, and of every sample of the devices.
class DeviceChangeObserver {
public:
    virtual ~DeviceChangeObserver() = default;
    virtual void OnDeviceChange(const DeviceChange& change) = 0;
    /// The devices are being sampled for a frame: the changes told since the last call are
    /// that frame's.
    virtual void OnDevicesSampled() = 0;
};

/// Takes over the device lines of input scripts: the window player turns them into window
/// events, so that a scripted run goes through the same path as a player's keys and mouse.
class ScriptDeviceRouter {
public:
    virtual ~ScriptDeviceRouter() = default;
    /// True when the event was taken; false leaves it to be applied directly.
    virtual bool Route(const DeviceScriptEvent& event) = 0;
};

class InputSystem final : public WorldSystem {
public:
    /// Its row in the frame table (core/World.h).
    static constexpr SystemOrder kOrder{SystemPhase::Input, 10};
    InputSystem();
    ~InputSystem() override;

    // --- Device changes, from backends. They take effect at the next sample. ---------------
    // A change that would make the next sample lose a click (a second press of a button that
    // was pressed and released since the last sample, or the pointer moving after a mouse click
    // since then) waits for the sample after, and every later change waits behind it: two clicks
    // in one frame become clicks in two frames, each where it was made.
    void SetKey(Key key, bool down);
    void SetMouseButton(MouseButton button, bool down);
    /// Moves the pointer to an absolute position; the motion adds to this frame's delta.
    void MoveMouseTo(Vec2 position);
    /// Sets the pointer position without adding motion (a backend that reports motion apart).
    void SetMousePosition(Vec2 position);
    /// Relative motion (as reported while the pointer is locked); the position is unchanged.
    void AddMouseDelta(Vec2 delta);
    /// Moves the pointer by `delta`: both the position and this frame's delta change.
    void MoveMouseBy(Vec2 delta);
    void AddMouseScroll(Vec2 scroll);
    /// A stick value; its length is held within 1.
    void SetGamepadStick(GamepadStick stick, Vec2 value);
    void SetGamepadButton(GamepadButton button, bool down);
    void SetGamepadTrigger(GamepadTrigger trigger, float value);
    /// A finger identified by the backend's id; it takes the lowest free finger index.
    void TouchDown(int64_t fingerId, Vec2 position);
    void TouchMove(int64_t fingerId, Vec2 position);
    void TouchUp(int64_t fingerId, Vec2 position);
    /// Lifts a finger where it is.
    void TouchUp(int64_t fingerId);
    void TouchCancel(int64_t fingerId);
    /// Releases every key, button and finger and centres the sticks (focus lost, device gone).
    void ReleaseAll();
    /// Makes one of the changes above.
    void Change(const DeviceChange& change);
    /// Sees every device change as it arrives (recording); nullptr for none.
    void SetDeviceObserver(DeviceChangeObserver* observer) { observer_ = observer; }

    /// On-screen controls: sets a control of the virtual layer (a button takes value.x as its
    /// level). The value holds until fed again; actions see the stronger of the real and the
    /// virtual control. Takes effect at the next sample, or at once from a frame hook.
    void FeedControl(ControlId control, Vec2 value);

    // --- The current frame. ----------------------------------------------------------------
    const InputFrame& frame() const { return frame_; }
    bool IsHeld(Key key) const { return frame_.level[KeyControl(key).index] >= 0.5f; }
    bool WasPressedThisFrame(Key key) const { return frame_.pressed[KeyControl(key).index]; }
    bool IsHeld(MouseButton b) const { return frame_.level[MouseButtonControl(b).index] >= 0.5f; }
    Vec2 mousePosition() const { return frame_.vector[control::kMousePosition]; }
    Vec2 mouseDelta() const { return frame_.vector[control::kMouseDelta]; }
    /// The touches of this frame, by finger index.
    std::span<const Touch> touches() const {
        return {frame_.touches.data(), static_cast<size_t>(frame_.touchCount)};
    }
    /// The touch with that finger index in this frame, or nullptr.
    const Touch* FindTouch(int fingerIndex) const;
    /// Number of samples taken; the action layer's notion of "this frame".
    uint64_t sampleCount() const { return sampleCount_; }

    /// Samples the devices, runs the frame hooks, updates the actions and delivers their
    /// notifications. The world calls it at the start of every frame.
    void Sample(double unscaledTime);
    void OnFrameBegin(World& world) override;

    // --- Pointer lock and visibility. ------------------------------------------------------
    bool pointerLocked() const { return pointerLocked_; }
    bool pointerVisible() const { return pointerVisible_; }
    void SetPointerLocked(bool locked);
    void SetPointerVisible(bool visible);
    /// Where lock and visibility go; nullptr for none (headless). The current state is applied.
    void SetPointerHost(PointerHost* host);

    /// Where input scripts' device lines go instead of straight into the devices; nullptr (the
    /// default, headless) applies them directly.
    ScriptDeviceRouter* scriptRouter() const { return scriptRouter_; }
    void SetScriptRouter(ScriptDeviceRouter* router) { scriptRouter_ = router; }

    /// Size of the screen in pixels (the window's drawable area).
    Vec2 screenSize() const { return screenSize_; }
    void SetScreenSize(Vec2 size) { screenSize_ = size; }

    // --- Actions. --------------------------------------------------------------------------
    /// The project's action set, shared by every component that names one of its actions in
    /// level data. Built on first use: from the file the project names
    /// (`settings.inputActionsFile`), else from the first embedded set (see
    /// RegisterEmbeddedActionSet). A file that does not parse is reported on the error log and
    /// the embedded set is used instead.
    InputActionAsset& projectActions(const ProjectSettings& settings);
    /// Same, with no project file.
    InputActionAsset& projectActions();
    /// Replaces the project's set; only before any component has resolved an action of it.
    void SetProjectActions(std::unique_ptr<InputActionAsset> actions);

    void AddFrameHook(InputFrameHook* hook);
    void RemoveFrameHook(InputFrameHook* hook);

private:
    friend class InputAction;
    friend class InputActionAsset;
    void OnActionEnabled(InputAction* action);
    void OnActionDisabled(InputAction* action);
    void OnActionDestroyed(InputAction* action);

    // A layer of button and vector values with press edges since the last sample.
    struct Layer {
        std::array<float, control::kButtonCount> level{};
        std::array<bool, control::kButtonCount> pressed{};
        std::array<Vec2, control::kVectorCount> vector{};
        void SetButton(int index, float value);
    };
    struct TouchSlot {
        bool active = false;  // the finger is down (or its end has not been reported yet)
        bool began = false;   // went down since the last sample
        bool ended = false;   // went up since the last sample
        bool cancelled = false;
        bool reported = false;  // its end was reported last frame: free the slot now
        int64_t fingerId = 0;
        Vec2 position{0.f};
        Vec2 delta{0.f};
        Vec2 startPosition{0.f};
        double startTime = 0.0;
    };
    TouchSlot* SlotOf(int64_t fingerId);
    void SampleTouches(double unscaledTime);
    // True when `change` must wait for the next sample so that no click is lost.
    bool MustWait(const DeviceChange& change) const;
    void Apply(const DeviceChange& change);
    void CommitVirtual();
    void UpdateActions();

    ScriptDeviceRouter* scriptRouter_ = nullptr;
    DeviceChangeObserver* observer_ = nullptr;
    // Changes held back for the next sample, in the order they came; reused.
    std::vector<DeviceChange> waiting_;
    std::vector<DeviceChange> replaying_;
    // A mouse button was pressed and released again since the last sample.
    bool mouseClicked_ = false;
    Layer real_;
    Layer virtual_;
    std::array<TouchSlot, kMaxTouches> slots_{};
    InputFrame frame_;
    uint64_t sampleCount_ = 0;
    double lastUnscaledTime_ = 0.0;

    bool pointerLocked_ = false;
    bool pointerVisible_ = true;
    PointerHost* pointerHost_ = nullptr;
    Vec2 screenSize_{1280.f, 720.f};

    std::vector<InputFrameHook*> hooks_;
    std::vector<InputAction*> enabled_;
    std::vector<InputAction*> firing_;  // actions with notifications this frame; reused
    bool dispatching_ = false;
    std::unique_ptr<InputActionAsset> projectActions_;
};

}  // namespace waymark
