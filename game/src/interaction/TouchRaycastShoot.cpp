/*
 * Turns short presses on the screen into rays and reports what they hit. Update times a touch from
 * its Began phase to its Ended phase and hands a short one to Tap, which sends a ray from the main
 * camera through the touched point. A hit first runs the struck object's receiver, if it has one,
 * and then raises OnRayShoot; with no camera or no hit, neither happens.
 */
#include "waymark/game/interaction/TouchRaycastShoot.h"

#include "waymark/core/Log.h"
#include "waymark/game/interaction/RaycastReceiver.h"
#include "waymark/game/interaction/RaycastShoot.h"
#include "waymark/input/InputSystem.h"
#include "waymark/level/LintView.h"
#include "waymark/physics/PhysicsWorld.h"
#include "waymark/render/Camera.h"

namespace waymark::game {

void TouchRaycastShoot::Update() {
    if (!isActive) return;
    const InputSystem& input = world().EnsureSystem<InputSystem>();
    for (const Touch& touch : input.touches()) {
        if (touch.phase == TouchPhase::Began) {
            touchStartTime = time().time;
        } else if (touch.phase == TouchPhase::Ended) {
            // Compared in float, as the duration field is: a press of exactly maxTapDuration
            // counts.
            float held = static_cast<float>(time().time - touchStartTime);
            // The ray goes through the point where the touch ended, not where it began. With
            // maxTapDuration at 0.2, a press of 0.15 s taps and one of 0.3 s does nothing.
            if (held <= maxTapDuration) Tap(touch.position);
        }
    }
}

void TouchRaycastShoot::Tap(Vec2 screenPoint) {
    Camera* camera = Camera::main(world());
    if (!camera) {
        noCamera_.Report(*this, "mainCamera", "no main camera in the scene");
        return;
    }
    noCamera_.Reset();
    RayHit hit;
    if (!PhysicsWorld::Of(world()).Raycast(camera->ScreenPointToRay(screenPoint), hit, RayRadius,
                                           Mask))
        return;
    // Recorded ahead of the receiver and the list, so whatever they run comes after the hit is on
    // record.
    RaycastShoot::Record(hit);
    // A hit may carry no object: the log then shows the bare prefix, no receiver runs, and
    // OnRayShoot is still raised.
    SceneObject* target = hit.object();
    Log::Info(std::string("TouchIntract") + (target ? target->name() : std::string()));
    if (target)
        if (auto* receiver = target->GetComponent<RaycastReceiver>()) receiver->_RunFunction();
    OnRayShoot.Raise();
}

namespace {

void CheckRayLength(LintView& v) {
    if (v.Float("RayRadius") <= 0.f)
        v.Warn("RayRadius", "is 0: the ray has no length and hits nothing");
}

}  // namespace

WAYMARK_COMPONENT(TouchRaycastShoot, "TouchRaycastShoot") {
    type.Lint(&CheckRayLength);
    using T = TouchRaycastShoot;
    type.Summary(
        "Tap rays: a short press casts a ray from the main camera through the tapped point "
        "and tells the hit object's RaycastReceiver.");
    type.Field<&T::RayRadius>("RayRadius").Doc("Length of the tap ray in world units.");
    type.Field<&T::Mask>("Mask").Doc("Layers the tap ray can hit.");
    type.Field<&T::maxTapDuration>("maxTapDuration")
        .Doc("Longest press in seconds that still counts as a tap.");
    type.Field<&T::OnRayShoot>("OnRayShoot").Doc("Raised after every tap ray that hits.");
    type.Field<&T::isActive>("isActive").Hidden().Doc("Tap checking runs only while true.");
    type.Operation<&T::SetState>("SetState").Doc("Switches tap checking on or off.");
}

}  // namespace waymark::game
