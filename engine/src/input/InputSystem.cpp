/*
 * Gathers device changes between frames and turns them into one snapshot per frame, which the
 * input actions read. The device setters go through Change, which tells the observer and then
 * either applies the change to real_ or queues it in waiting_ when the current snapshot could not
 * show it apart. Sample copies real_ into frame_, adds the touches, replays the queue for the next
 * frame, runs the hooks, merges the values fed through FeedControl and last updates the enabled
 * actions. Button levels and positions last until changed, while presses and deltas count for one
 * sample.
 */
#include "waymark/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "waymark/core/Log.h"
#include "waymark/input/InputAction.h"

namespace waymark {

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Cancelled:
            return "Cancelled";
    }
    return "?";
}

// A press is the step from below kPressPoint to it or above, and it stays noted until Sample
// clears it. A key that goes down and up between two samples thus leaves level 0 but pressed true.
// The index is not checked here; callers do that.
void InputSystem::Layer::SetButton(int index, float value) {
    value = math::Clamp01(value);
    if (value >= InputAction::kPressPoint && level[index] < InputAction::kPressPoint)
        pressed[index] = true;
    level[index] = value;
}

InputSystem::InputSystem() {
    // Enough room that enabling the usual sets and delivering their notifications never grows
    // these lists inside a frame.
    enabled_.reserve(64);
    firing_.reserve(64);
    waiting_.reserve(32);
    replaying_.reserve(32);
}

InputSystem::~InputSystem() {
    // The system's own set goes first, while enabled_ and firing_ still exist for its actions to
    // be taken out of.
    projectActions_.reset();
    // Sets still alive past this point must not call back into a destroyed system.
    for (InputAction* a : enabled_)
        a->enabled_ = false;
}

// ---------------------------------------------------------------------------------------------
// Device changes

void InputSystem::SetKey(Key key, bool down) {
    Change({DeviceChange::Kind::Key, int(key), down});
}
void InputSystem::SetMouseButton(MouseButton button, bool down) {
    Change({DeviceChange::Kind::MouseButton, int(button), down});
}
void InputSystem::SetGamepadButton(GamepadButton button, bool down) {
    Change({DeviceChange::Kind::GamepadButton, int(button), down});
}
void InputSystem::SetGamepadTrigger(GamepadTrigger trigger, float value) {
    // The trigger's value travels in x of the change's vector; MustWait, Apply and the recorder
    // read it there.
    Change({DeviceChange::Kind::GamepadTrigger, int(trigger), false, 0, Vec2(value, 0.f)});
}
void InputSystem::SetGamepadStick(GamepadStick stick, Vec2 value) {
    Change({DeviceChange::Kind::GamepadStick, int(stick), false, 0, value});
}
// Sets the position and also adds the distance from the old one to the frame's delta.
void InputSystem::MoveMouseTo(Vec2 position) {
    Change({DeviceChange::Kind::MouseTo, 0, false, 0, position});
}
void InputSystem::MoveMouseBy(Vec2 delta) {
    Change({DeviceChange::Kind::MouseBy, 0, false, 0, delta});
}
// Sets the position alone. A caller that reports motion separately adds it with AddMouseDelta, so
// that it is not counted twice.
void InputSystem::SetMousePosition(Vec2 position) {
    Change({DeviceChange::Kind::MouseAt, 0, false, 0, position});
}
void InputSystem::AddMouseDelta(Vec2 delta) {
    Change({DeviceChange::Kind::MouseDelta, 0, false, 0, delta});
}
void InputSystem::AddMouseScroll(Vec2 scroll) {
    Change({DeviceChange::Kind::MouseScroll, 0, false, 0, scroll});
}
void InputSystem::TouchDown(int64_t fingerId, Vec2 position) {
    Change({DeviceChange::Kind::TouchDown, 0, false, fingerId, position});
}
void InputSystem::TouchMove(int64_t fingerId, Vec2 position) {
    Change({DeviceChange::Kind::TouchMove, 0, false, fingerId, position});
}
void InputSystem::TouchUp(int64_t fingerId, Vec2 position) {
    Change({DeviceChange::Kind::TouchUp, 0, false, fingerId, position});
}
// Ends the touch where the finger was last seen, for callers that have no final position.
void InputSystem::TouchUp(int64_t fingerId) {
    Change({DeviceChange::Kind::TouchLift, 0, false, fingerId});
}
void InputSystem::TouchCancel(int64_t fingerId) {
    Change({DeviceChange::Kind::TouchCancel, 0, false, fingerId});
}
void InputSystem::ReleaseAll() {
    Change({DeviceChange::Kind::ReleaseAll});
}

void InputSystem::Change(const DeviceChange& change) {
    // The observer hears of a change in the frame it was made, even if it then waits. A replayed
    // recording makes the same calls and so waits in the same way.
    if (observer_) observer_->OnDeviceChange(change);
    // Once one change waits, all later ones wait behind it to keep their order. For down, up,
    // down, up on one key within a frame, the second down waits; if the last up did not, it would
    // be applied before that down and the key would stay held.
    if (!waiting_.empty() || MustWait(change))
        waiting_.push_back(change);
    else
        Apply(change);
}

bool InputSystem::MustWait(const DeviceChange& c) const {
    using Kind = DeviceChange::Kind;
    // The sample keeps one press per button: a second press after a release would merge with
    // the first.
    auto secondPress = [&](int index, float value) {
        // True only after a release: a repeated down while the button is still held finds its
        // level at or above the press point and need not wait.
        return value >= InputAction::kPressPoint && real_.pressed[index] &&
               real_.level[index] < InputAction::kPressPoint;
    };
    switch (c.kind) {
        case Kind::Key:
            return c.down && c.code < kKeyCount && secondPress(KeyControl(Key(c.code)).index, 1.f);
        case Kind::MouseButton:
            return c.down && c.code < kMouseButtonCount &&
                   secondPress(MouseButtonControl(MouseButton(c.code)).index, 1.f);
        case Kind::GamepadButton:
            return c.down && c.code < kGamepadButtonCount &&
                   secondPress(GamepadButtonControl(GamepadButton(c.code)).index, 1.f);
        case Kind::GamepadTrigger:
            return secondPress(c.code == int(GamepadTrigger::Left) ? control::kLeftTrigger
                                                                   : control::kRightTrigger,
                               c.value.x);
        case Kind::MouseTo:
        case Kind::MouseAt:
            // The sample has one pointer position: a click made before the pointer moved on is
            // where it was made, so the motion waits.
            return mouseClicked_ && c.value != real_.vector[control::kMousePosition];
        // Motion made after a click belongs to the next frame as well; a zero motion changes
        // nothing and can go through.
        case Kind::MouseBy:
        case Kind::MouseDelta:
            return mouseClicked_ && c.value != Vec2(0.f);
        // The other kinds never start a wait, though Change still queues them behind one that has.
        default:
            return false;
    }
}

// Writes one change into real_ or slots_. Sample also calls it for changes that waited, after the
// snapshot has been taken.
void InputSystem::Apply(const DeviceChange& c) {
    using Kind = DeviceChange::Kind;
    switch (c.kind) {
        case Kind::Key:
            if (c.code >= 0 && c.code < kKeyCount)
                real_.SetButton(KeyControl(Key(c.code)).index, c.down ? 1.f : 0.f);
            return;
        case Kind::MouseButton: {
            if (c.code < 0 || c.code >= kMouseButtonCount) return;
            const int index = MouseButtonControl(MouseButton(c.code)).index;
            real_.SetButton(index, c.down ? 1.f : 0.f);
            // Set only when press and release fall in the same frame, so motion during a drag
            // begun in an earlier frame does not wait. For a click at 10 10 followed by a move to
            // 50 50, this frame shows the click at 10 10 and the next one shows 50 50.
            if (!c.down && real_.pressed[index]) mouseClicked_ = true;
            return;
        }
        case Kind::GamepadButton:
            if (c.code >= 0 && c.code < kGamepadButtonCount)
                real_.SetButton(GamepadButtonControl(GamepadButton(c.code)).index,
                                c.down ? 1.f : 0.f);
            return;
        case Kind::GamepadTrigger: {
            // NaN and infinity count as a released trigger; SetButton clamps the rest to 0..1.
            const float value = std::isfinite(c.value.x) ? c.value.x : 0.f;
            real_.SetButton(c.code == int(GamepadTrigger::Left) ? control::kLeftTrigger
                                                                : control::kRightTrigger,
                            value);
            return;
        }
        case Kind::GamepadStick: {
            Vec2 value = c.value;
            const float len = glm::length(value);
            // Keeps the stick within the unit circle: 3 4 has length 5 and becomes 0.6 0.8. The
            // negated test also catches a NaN length, which, like an infinite one, gives zero.
            if (!(len <= 1.f)) value = len > 0.f && std::isfinite(len) ? value / len : Vec2(0.f);
            real_.vector[c.code == int(GamepadStick::Left) ? control::kLeftStick
                                                           : control::kRightStick] = value;
            return;
        }
        case Kind::MouseTo:
            // The delta needs the old position, so it is taken before the position is overwritten.
            // From 10 10 to 30 10 it grows by 20 0.
            real_.vector[control::kMouseDelta] += c.value - real_.vector[control::kMousePosition];
            real_.vector[control::kMousePosition] = c.value;
            return;
        case Kind::MouseBy:
            real_.vector[control::kMousePosition] += c.value;
            real_.vector[control::kMouseDelta] += c.value;
            return;
        case Kind::MouseAt:
            real_.vector[control::kMousePosition] = c.value;
            return;
        case Kind::MouseDelta:
            real_.vector[control::kMouseDelta] += c.value;
            return;
        case Kind::MouseScroll:
            real_.vector[control::kMouseScroll] += c.value;
            return;
        case Kind::TouchDown: {
            if (SlotOf(c.finger)) {  // already down: a second down is a move
                Apply({Kind::TouchMove, 0, false, c.finger, c.value});
                return;
            }
            for (TouchSlot& s : slots_) {
                // A slot whose end was reported last frame is free for a new finger now.
                if (s.active && !s.reported) continue;
                s = TouchSlot{};
                s.active = true;
                s.began = true;
                s.fingerId = c.finger;
                s.position = s.startPosition = c.value;
                // Changes carry no time of their own, so a touch starts at the time of the latest
                // sample.
                s.startTime = lastUnscaledTime_;
                return;
            }
            return;  // more fingers than slots: the extra ones are not tracked
        }
        case Kind::TouchMove:
        case Kind::TouchUp:
            if (TouchSlot* s = SlotOf(c.finger)) {
                // Several moves in one frame add up: x going from 10 to 15 and then 12 gives 5 - 3
                // = 2. The old position is needed here, so it is replaced only afterwards.
                s->delta += c.value - s->position;
                s->position = c.value;
                if (c.kind == Kind::TouchUp) s->ended = true;
            }
            return;
        case Kind::TouchLift:
            // The end is only marked; the slot stays in use until SampleTouches has reported it.
            if (TouchSlot* s = SlotOf(c.finger)) s->ended = true;
            return;
        case Kind::TouchCancel:
            if (TouchSlot* s = SlotOf(c.finger)) s->ended = s->cancelled = true;
            return;
        case Kind::ReleaseAll:
            // Only the levels are cleared. A press already made in this frame stays in pressed and
            // is still seen at the sample.
            for (int i = 0; i < control::kButtonCount; ++i)
                real_.level[i] = 0.f;
            real_.vector[control::kLeftStick] = real_.vector[control::kRightStick] = Vec2(0.f);
            for (TouchSlot& s : slots_)
                if (s.active && !s.ended) s.ended = s.cancelled = true;
            return;
    }
}

// Finds a finger that is still down. One that has ended no longer matches, so later moves of it
// are ignored, and the same id coming down again before the end is reported takes a second slot.
InputSystem::TouchSlot* InputSystem::SlotOf(int64_t fingerId) {
    for (TouchSlot& s : slots_)
        if (s.active && !s.ended && s.fingerId == fingerId) return &s;
    return nullptr;
}

void InputSystem::FeedControl(ControlId id, Vec2 value) {
    // Fed values go to virtual_, apart from the devices, and are merged by CommitVirtual. A button
    // takes x as its level, and an index out of range is ignored. A fed button level holds until
    // it is fed again, so it must be fed 0 to let go.
    if (id.type == ControlId::Type::Button) {
        if (id.index < control::kButtonCount) virtual_.SetButton(id.index, value.x);
    } else if (id.index < control::kVectorCount) {
        virtual_.vector[id.index] = value;
    }
}

// ---------------------------------------------------------------------------------------------
// Sampling

const Touch* InputSystem::FindTouch(int fingerIndex) const {
    // fingerIndex is the slot number, not the fingerId given to TouchDown. The pointer leads into
    // frame_, whose touches the next sample overwrites.
    for (int i = 0; i < frame_.touchCount; ++i)
        if (frame_.touches[i].fingerIndex == fingerIndex) return &frame_.touches[i];
    return nullptr;
}

void InputSystem::OnFrameBegin(World& world) {
    Sample(world.time().unscaledTime);
}

// Builds the frame's snapshot; the order of the steps matters. The observer comes first, before
// queued changes are replayed.
void InputSystem::Sample(double unscaledTime) {
    lastUnscaledTime_ = unscaledTime;
    ++sampleCount_;
    if (observer_) observer_->OnDevicesSampled();

    frame_.level = real_.level;
    frame_.pressed = real_.pressed;
    // Presses are cleared only after frame_ has its copy, and before the replay below can note new
    // ones for the next frame.
    real_.pressed.fill(false);
    frame_.vector = real_.vector;
    // Deltas start again from zero for the next frame, while positions and sticks keep their
    // values.
    for (int v = 0; v < control::kVectorCount; ++v)
        if (control::IsDelta(v)) real_.vector[v] = Vec2(0.f);

    float any = 0.f;
    bool anyPressed = false;
    for (int k = 0; k < kKeyCount; ++k) {
        any = std::max(any, frame_.level[control::kKeyBase + k]);
        anyPressed = anyPressed || frame_.pressed[control::kKeyBase + k];
    }
    frame_.level[control::kAnyKey] = any;
    frame_.pressed[control::kAnyKey] = anyPressed;

    // Opposite directions cancel: left and right both at 1 give x 0, and up alone gives 0 1.
    auto lv = [&](GamepadButton b) { return frame_.level[GamepadButtonControl(b).index]; };
    frame_.vector[control::kDpad] = Vec2(lv(GamepadButton::DpadRight) - lv(GamepadButton::DpadLeft),
                                         lv(GamepadButton::DpadUp) - lv(GamepadButton::DpadDown));

    // Must come before the replay, which may change touch slots that belong to the next sample.
    SampleTouches(unscaledTime);

    // What waited for this sample now reaches the devices, for the next one; it may have to
    // wait again (three clicks in one frame).
    mouseClicked_ = false;
    // After the swap waiting_ is empty, so changes that must wait again can be pushed there while
    // the old list is walked. With three clicks of one button in a frame, the first shows now, the
    // second in the next sample and the third in the one after.
    replaying_.swap(waiting_);
    for (const DeviceChange& c : replaying_)
        if (!waiting_.empty() || MustWait(c))
            waiting_.push_back(c);
        else
            Apply(c);
    replaying_.clear();

    // Hooks run before CommitVirtual, so what they feed with FeedControl counts in this same
    // sample.
    for (size_t i = 0; i < hooks_.size(); ++i)
        hooks_[i]->OnInputSampled(*this);

    CommitVirtual();
    UpdateActions();
}

// Moves each slot one step through its life. A tap made between two samples gives Began with level
// 1, then Ended with level 0 in the next sample, and in the third the slot is emptied.
void InputSystem::SampleTouches(double unscaledTime) {
    (void)unscaledTime;
    frame_.touchCount = 0;
    bool anyDown = false, anyBegan = false;
    const Touch* primary = nullptr;
    for (int i = 0; i < kMaxTouches; ++i) {
        TouchSlot& s = slots_[i];
        const int press = control::kTouchPressBase + i;
        // Cleared before the slot is looked at, so an unused slot reads as not pressed and not
        // moving.
        frame_.level[press] = 0.f;
        frame_.pressed[press] = false;
        frame_.vector[control::kTouchDeltaBase + i] = Vec2(0.f);
        if (!s.active) continue;
        if (s.reported) {  // its end was reported last frame
            s = TouchSlot{};
            continue;
        }
        // Touches are packed without gaps: if only slot 2 is in use, touches[0] holds it with
        // fingerIndex 2.
        Touch& t = frame_.touches[frame_.touchCount++];
        t.fingerIndex = i;
        t.position = s.position;
        t.delta = s.delta;
        t.startPosition = s.startPosition;
        t.startTime = s.startTime;
        s.delta = Vec2(0.f);
        if (s.began) {
            // A finger that went down and up between two frames is reported as beginning in
            // this frame and ending in the next, so that both phases are seen.
            t.phase = TouchPhase::Began;
            s.began = false;
        } else if (s.ended) {
            t.phase = s.cancelled ? TouchPhase::Cancelled : TouchPhase::Ended;
            // The slot is kept for one more sample so that the end is seen once; from now on
            // TouchDown may also take it.
            s.reported = true;
        } else {
            t.phase = t.delta != Vec2(0.f) ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        const bool down = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled;
        frame_.level[press] = down ? 1.f : 0.f;
        frame_.pressed[press] = t.phase == TouchPhase::Began;
        frame_.vector[control::kTouchPositionBase + i] = t.position;
        frame_.vector[control::kTouchDeltaBase + i] = t.delta;
        anyDown = anyDown || down;
        anyBegan = anyBegan || t.phase == TouchPhase::Began;
        // The primary touch is the one in the lowest slot in use, even in the frame where it ends.
        if (!primary) primary = &t;
    }
    frame_.level[control::kTouchPressAny] = anyDown ? 1.f : 0.f;
    frame_.pressed[control::kTouchPressAny] = anyBegan;
    frame_.vector[control::kPrimaryTouchDelta] = primary ? primary->delta : Vec2(0.f);
    if (primary) frame_.vector[control::kPrimaryTouchPosition] = primary->position;
}

// Merges fed values with the devices'. Buttons take the higher level and a press from either side,
// and deltas add up. Other vectors take the longer one: a stick at 0.2 0 with 0 0.9 fed gives 0
// 0.9, and at equal length the device's value stays.
void InputSystem::CommitVirtual() {
    for (int i = 0; i < control::kButtonCount; ++i) {
        frame_.level[i] = std::max(frame_.level[i], virtual_.level[i]);
        frame_.pressed[i] = frame_.pressed[i] || virtual_.pressed[i];
    }
    virtual_.pressed.fill(false);
    for (int v = 0; v < control::kVectorCount; ++v) {
        const Vec2 fed = virtual_.vector[v];
        if (control::IsDelta(v)) {
            frame_.vector[v] += fed;
            virtual_.vector[v] = Vec2(0.f);
        } else if (glm::length(fed) > glm::length(frame_.vector[v])) {
            frame_.vector[v] = fed;
        }
    }
}

void InputSystem::UpdateActions() {
    firing_.clear();
    for (size_t i = 0; i < enabled_.size(); ++i) {
        // All actions are updated before the first is notified, so a handler that reads another
        // action sees this frame's state.
        if (enabled_[i]->Update(frame_, sampleCount_)) {
            enabled_[i]->queued_ = true;
            firing_.push_back(enabled_[i]);
        }
    }
    if (firing_.empty()) return;
    // Handlers may enable, disable or destroy actions: entries are visited by index and a
    // destroyed action's entry is cleared.
    dispatching_ = true;
    for (size_t i = 0; i < firing_.size(); ++i)
        if (InputAction* a = firing_[i]; a && a->enabled_) a->Notify(lastUnscaledTime_);
    for (InputAction* a : firing_)
        if (a) a->queued_ = false;
    dispatching_ = false;
    firing_.clear();
}

void InputSystem::OnActionEnabled(InputAction* action) {
    // Duplicates are not checked: an action must report itself once per enable, as a second entry
    // would be updated twice per sample and OnActionDisabled removes only one.
    enabled_.push_back(action);
}

void InputSystem::OnActionDisabled(InputAction* action) {
    if (auto it = std::find(enabled_.begin(), enabled_.end(), action); it != enabled_.end())
        enabled_.erase(it);
}

void InputSystem::OnActionDestroyed(InputAction* action) {
    OnActionDisabled(action);
    // The entry is cleared rather than erased, so the index loop in UpdateActions keeps its place
    // when a handler destroys an action.
    for (InputAction*& a : firing_)
        if (a == action) a = nullptr;
    action->queued_ = false;
}

// ---------------------------------------------------------------------------------------------
// Pointer, actions, hooks

void InputSystem::SetPointerLocked(bool locked) {
    // The wish is stored even without a host; SetPointerHost passes it on when one is set.
    pointerLocked_ = locked;
    if (pointerHost_) pointerHost_->ApplyPointerState(pointerLocked_, pointerVisible_);
}

void InputSystem::SetPointerVisible(bool visible) {
    pointerVisible_ = visible;
    if (pointerHost_) pointerHost_->ApplyPointerState(pointerLocked_, pointerVisible_);
}

// A new host gets the current pointer state at once, and null detaches the old one.
void InputSystem::SetPointerHost(PointerHost* host) {
    pointerHost_ = host;
    if (pointerHost_) pointerHost_->ApplyPointerState(pointerLocked_, pointerVisible_);
}

InputActionAsset& InputSystem::projectActions(const ProjectSettings& settings) {
    // The settings matter only while no set is loaded. If the file gives no set, the errors are
    // logged and the embedded default is used instead.
    if (!projectActions_ && !settings.inputActionsFile.empty()) {
        std::vector<std::string> errors;
        projectActions_ = LoadActionSetFile(this, settings.inputActionsFile, errors);
        for (const std::string& e : errors)
            Log::Error(e);
    }
    return projectActions();
}

InputActionAsset& InputSystem::projectActions() {
    if (!projectActions_) {
        std::vector<std::string> errors;
        const char* name = DefaultEmbeddedActionSetName();
        if (const char* text = EmbeddedActionSet(name))
            projectActions_ = InputActionAsset::Parse(this, text, name, errors);
        for (const std::string& e : errors)
            Log::Error(e);
        // No set, or a broken one: an empty set, so that lookups fail cleanly.
        if (!projectActions_) projectActions_ = InputActionAsset::Parse(this, "", name, errors);
    }
    return *projectActions_;
}

void InputSystem::SetProjectActions(std::unique_ptr<InputActionAsset> actions) {
    // Destroys the former set, so references from projectActions() end here. Passing null makes
    // the next projectActions() call load a set again.
    projectActions_ = std::move(actions);
}

void InputSystem::AddFrameHook(InputFrameHook* hook) {
    // Adding a hook twice keeps one entry, so it runs once per sample. The list does not own its
    // hooks: remove one before it is destroyed.
    if (std::find(hooks_.begin(), hooks_.end(), hook) == hooks_.end()) hooks_.push_back(hook);
}

void InputSystem::RemoveFrameHook(InputFrameHook* hook) {
    std::erase(hooks_, hook);
}

}  // namespace waymark
