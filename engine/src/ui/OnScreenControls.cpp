// The on-screen stick and button.
#include <cmath>

#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Log.h"
#include "waymark/input/InputSystem.h"
#include "waymark/reflect/TypeRegistry.h"
#include "waymark/ui/OnScreenButton.h"
#include "waymark/ui/OnScreenStick.h"

namespace waymark {

WAYMARK_COMPONENT(OnScreenStick, "OnScreenStick") {
    type.Summary(
        "An on-screen stick's knob: while a pointer holds it, it follows the pointer and feeds a "
        "stick control.");
    type.Field<&OnScreenStick::controlPath>("controlPath")
        .Doc("The control it feeds, such as <Gamepad>/leftStick.");
    type.Field<&OnScreenStick::movementRange>("movementRange")
        .Doc(
            "How far in pixels the knob may move from where it rests; the control reads the offset "
            "divided by it.");
}

WAYMARK_COMPONENT(OnScreenButton, "OnScreenButton") {
    type.Summary(
        "An on-screen button: holds a button control down while a pointer is pressed on it.");
    type.Field<&OnScreenButton::controlPath>("controlPath")
        .Doc("The control it holds down, such as <Gamepad>/buttonSouth.");
}

namespace {

// Resolves `path` when it differs from the one resolved last, so that a path changed while
// running takes effect; a bad path is reported once.
void Resolve(const Component& c, const std::string& path, std::optional<std::string>& resolved,
             std::optional<ControlId>& control) {
    // The path is remembered even when it fails to parse, which is what keeps the calls made for
    // every event from logging again. The control then stays empty until the path changes, and the
    // callers feed nothing.
    if (resolved && *resolved == path) return;
    resolved = path;
    control = ParseControlPath(path);
    if (!control)
        Log::Error(ConfigErrorText(c, "controlPath", Concat("\"", path, "\" names no control")));
}

}  // namespace

// --- OnScreenStick ---------------------------------------------------------------------------

void OnScreenStick::Awake() {
    // MoveTo offsets the knob from this place and Release puts it back here, so the rest is the
    // one it had on waking.
    origin_ = transform().localPosition();
}

void OnScreenStick::OnEnable() {
    Resolve(*this, controlPath, resolved_, control_);
}

void OnScreenStick::OnDisable() {
    // Pointer events skip a disabled component, so a stick switched off while held would never see
    // its release. Without this, the last value fed would not be followed by a zero.
    Release();
}

void OnScreenStick::OnPointerDown(const PointerEvent& e) {
    // A later press by another pointer takes the stick over: from then on the first pointer's
    // drags and release no longer match the id and are ignored.
    held_ = true;
    pointerId_ = e.pointerId;
    MoveTo(e.position);
}

void OnScreenStick::OnPointerDrag(const PointerEvent& e) {
    if (held_ && e.pointerId == pointerId_) MoveTo(e.position);
}

void OnScreenStick::OnPointerUp(const PointerEvent& e) {
    if (held_ && e.pointerId == pointerId_) Release();
}

// The knob rests at its place in its parent, which may move or shrink (a layout fitted to the
// screen): the rest and the range are measured on the screen as the parent stands now.
void OnScreenStick::MoveTo(Vec2 pointer) {
    const Transform* parent = transform().parent();
    const float k = parent ? std::abs(parent->lossyScale().x) : 1.f;
    const Vec3 rest = parent ? parent->TransformPoint(origin_) : origin_;
    Vec2 offset = pointer - Vec2(rest.x, rest.y);
    // The range is scaled to screen pixels to match the offset. With a movementRange of 50 under a
    // parent scaled by 0.5 it is 25: a pointer 40 pixels right of the rest is cut to 25, the knob
    // moves 50 in the parent's units and the control reads (1, 0).
    const float range = movementRange > 0.f ? movementRange * k : 0.f;
    const float len = glm::length(offset);
    if (len > range) offset = len > 0.f ? offset / len * range : Vec2(0.f);
    // A parent scaled to zero has no local distance to match the screen offset, so the knob stays
    // at its rest instead of dividing by zero.
    const Vec2 local = k > 0.f ? offset / k : Vec2(0.f);
    transform().SetLocalPosition(Vec3(origin_.x + local.x, origin_.y + local.y, origin_.z));
    value_ = range > 0.f ? offset / range : Vec2(0.f);
    Resolve(*this, controlPath, resolved_, control_);
    if (control_) world().EnsureSystem<InputSystem>().FeedControl(*control_, value_);
}

void OnScreenStick::Release() {
    // The zero goes to the control resolved last, without looking at the path again, so it reaches
    // the one that MoveTo fed. A stick that is not held feeds nothing, which keeps disabling an
    // idle one silent.
    if (!held_) return;
    held_ = false;
    value_ = Vec2(0.f);
    transform().SetLocalPosition(origin_);
    if (control_) world().EnsureSystem<InputSystem>().FeedControl(*control_, value_);
}

// --- OnScreenButton --------------------------------------------------------------------------

void OnScreenButton::OnEnable() {
    Resolve(*this, controlPath, resolved_, control_);
}

void OnScreenButton::OnDisable() {
    // Clearing the count also makes a release that arrives later harmless, since OnPointerUp
    // ignores one when the count is zero.
    if (pressCount_ > 0) {
        pressCount_ = 0;
        Feed(0.f);
    }
}

void OnScreenButton::OnPointerDown(const PointerEvent&) {
    // Presses are counted so that several fingers act as one: the first feeds 1, a second only
    // raises the count to 2, and the control is let go when the last of them lifts.
    if (pressCount_++ == 0) Feed(1.f);
}

void OnScreenButton::OnPointerUp(const PointerEvent&) {
    if (pressCount_ > 0 && --pressCount_ == 0) Feed(0.f);
}

void OnScreenButton::Feed(float level) {
    Resolve(*this, controlPath, resolved_, control_);
    if (control_) world().EnsureSystem<InputSystem>().FeedControl(*control_, Vec2(level, 0.f));
}

}  // namespace waymark
