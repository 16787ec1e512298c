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
}

InputSystem::~InputSystem() {
    projectActions_.reset();
    // Sets still alive past this point must not call back into a destroyed system.
    for (InputAction* a : enabled_)
        a->enabled_ = false;
}

// ---------------------------------------------------------------------------------------------
// Device changes

void InputSystem::SetKey(Key key, bool down) {
    if (key >= Key::Count) return;
    real_.SetButton(KeyControl(key).index, down ? 1.f : 0.f);
}

void InputSystem::SetMouseButton(MouseButton button, bool down) {
    if (button >= MouseButton::Count) return;
    real_.SetButton(MouseButtonControl(button).index, down ? 1.f : 0.f);
}

void InputSystem::MoveMouseTo(Vec2 position) {
    real_.vector[control::kMouseDelta] += position - real_.vector[control::kMousePosition];
    real_.vector[control::kMousePosition] = position;
}

void InputSystem::AddMouseDelta(Vec2 delta) {
    real_.vector[control::kMouseDelta] += delta;
}

void InputSystem::AddMouseScroll(Vec2 scroll) {
    real_.vector[control::kMouseScroll] += scroll;
}

void InputSystem::SetGamepadStick(GamepadStick stick, Vec2 value) {
    const float len = glm::length(value);
    if (!(len <= 1.f)) value = len > 0.f && std::isfinite(len) ? value / len : Vec2(0.f);
    real_.vector[stick == GamepadStick::Left ? control::kLeftStick : control::kRightStick] = value;
}

void InputSystem::SetGamepadButton(GamepadButton button, bool down) {
    if (button >= GamepadButton::Count) return;
    real_.SetButton(GamepadButtonControl(button).index, down ? 1.f : 0.f);
}

void InputSystem::SetGamepadTrigger(GamepadTrigger trigger, float value) {
    if (!std::isfinite(value)) value = 0.f;
    real_.SetButton(
        trigger == GamepadTrigger::Left ? control::kLeftTrigger : control::kRightTrigger, value);
}

InputSystem::TouchSlot* InputSystem::SlotOf(int64_t fingerId) {
    for (TouchSlot& s : slots_)
        if (s.active && !s.ended && s.fingerId == fingerId) return &s;
    return nullptr;
}

void InputSystem::TouchDown(int64_t fingerId, Vec2 position) {
    if (SlotOf(fingerId)) {  // already down: a second down is a move
        TouchMove(fingerId, position);
        return;
    }
    for (TouchSlot& s : slots_) {
        // A slot whose end was reported last frame is free for a new finger now.
        if (s.active && !s.reported) continue;
        s = TouchSlot{};
        s.active = true;
        s.began = true;
        s.fingerId = fingerId;
        s.position = s.startPosition = position;
        s.startTime = lastUnscaledTime_;
        return;
    }
    // More fingers than slots: the extra ones are not tracked.
}

void InputSystem::TouchMove(int64_t fingerId, Vec2 position) {
    if (TouchSlot* s = SlotOf(fingerId)) {
        s->delta += position - s->position;
        s->position = position;
    }
}

void InputSystem::TouchUp(int64_t fingerId, Vec2 position) {
    if (TouchSlot* s = SlotOf(fingerId)) {
        s->delta += position - s->position;
        s->position = position;
        s->ended = true;
    }
}

void InputSystem::TouchUp(int64_t fingerId) {
    if (TouchSlot* s = SlotOf(fingerId)) s->ended = true;
}

void InputSystem::TouchCancel(int64_t fingerId) {
    if (TouchSlot* s = SlotOf(fingerId)) s->ended = s->cancelled = true;
}

void InputSystem::ReleaseAll() {
    for (int i = 0; i < control::kButtonCount; ++i)
        real_.level[i] = 0.f;
    real_.vector[control::kLeftStick] = real_.vector[control::kRightStick] = Vec2(0.f);
    for (TouchSlot& s : slots_)
        if (s.active && !s.ended) s.ended = s.cancelled = true;
}

void InputSystem::FeedControl(ControlId id, Vec2 value) {
    if (id.type == ControlId::Type::Button) {
        if (id.index < control::kButtonCount) virtual_.SetButton(id.index, value.x);
    } else if (id.index < control::kVectorCount) {
        virtual_.vector[id.index] = value;
    }
}

// ---------------------------------------------------------------------------------------------
// Sampling

const Touch* InputSystem::FindTouch(int fingerIndex) const {
    for (int i = 0; i < frame_.touchCount; ++i)
        if (frame_.touches[i].fingerIndex == fingerIndex) return &frame_.touches[i];
    return nullptr;
}

void InputSystem::OnFrameBegin(World& world) {
    Sample(world.time().unscaledTime);
}

void InputSystem::Sample(double unscaledTime) {
    lastUnscaledTime_ = unscaledTime;
    ++sampleCount_;

    frame_.level = real_.level;
    frame_.pressed = real_.pressed;
    real_.pressed.fill(false);
    frame_.vector = real_.vector;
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

    auto lv = [&](GamepadButton b) { return frame_.level[GamepadButtonControl(b).index]; };
    frame_.vector[control::kDpad] = Vec2(lv(GamepadButton::DpadRight) - lv(GamepadButton::DpadLeft),
                                         lv(GamepadButton::DpadUp) - lv(GamepadButton::DpadDown));

    SampleTouches(unscaledTime);

    for (size_t i = 0; i < hooks_.size(); ++i)
        hooks_[i]->OnInputSampled(*this);

    CommitVirtual();
    UpdateActions();
}

void InputSystem::SampleTouches(double unscaledTime) {
    (void)unscaledTime;
    frame_.touchCount = 0;
    bool anyDown = false, anyBegan = false;
    const Touch* primary = nullptr;
    for (int i = 0; i < kMaxTouches; ++i) {
        TouchSlot& s = slots_[i];
        const int press = control::kTouchPressBase + i;
        frame_.level[press] = 0.f;
        frame_.pressed[press] = false;
        frame_.vector[control::kTouchDeltaBase + i] = Vec2(0.f);
        if (!s.active) continue;
        if (s.reported) {  // its end was reported last frame
            s = TouchSlot{};
            continue;
        }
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
        if (!primary) primary = &t;
    }
    frame_.level[control::kTouchPressAny] = anyDown ? 1.f : 0.f;
    frame_.pressed[control::kTouchPressAny] = anyBegan;
    frame_.vector[control::kPrimaryTouchDelta] = primary ? primary->delta : Vec2(0.f);
    if (primary) frame_.vector[control::kPrimaryTouchPosition] = primary->position;
}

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
    enabled_.push_back(action);
}

void InputSystem::OnActionDisabled(InputAction* action) {
    if (auto it = std::find(enabled_.begin(), enabled_.end(), action); it != enabled_.end())
        enabled_.erase(it);
}

void InputSystem::OnActionDestroyed(InputAction* action) {
    OnActionDisabled(action);
    for (InputAction*& a : firing_)
        if (a == action) a = nullptr;
    action->queued_ = false;
}

// ---------------------------------------------------------------------------------------------
// Pointer, actions, hooks

void InputSystem::SetPointerLocked(bool locked) {
    pointerLocked_ = locked;
    if (pointerHost_) pointerHost_->ApplyPointerState(pointerLocked_, pointerVisible_);
}

void InputSystem::SetPointerVisible(bool visible) {
    pointerVisible_ = visible;
    if (pointerHost_) pointerHost_->ApplyPointerState(pointerLocked_, pointerVisible_);
}

void InputSystem::SetPointerHost(PointerHost* host) {
    pointerHost_ = host;
    if (pointerHost_) pointerHost_->ApplyPointerState(pointerLocked_, pointerVisible_);
}

InputActionAsset& InputSystem::projectActions(const ProjectSettings& settings) {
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
    projectActions_ = std::move(actions);
}

void InputSystem::AddFrameHook(InputFrameHook* hook) {
    if (std::find(hooks_.begin(), hooks_.end(), hook) == hooks_.end()) hooks_.push_back(hook);
}

void InputSystem::RemoveFrameHook(InputFrameHook* hook) {
    std::erase(hooks_, hook);
}

}  // namespace waymark
