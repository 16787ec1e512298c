/*
 * Offsets a camera node from its rest pose with curves chosen by the player's movement state.
 * Awake records the rest pose, and Update advances one timer and hands each matching asset to
 * applyBobbing, which sends every curve entry to position or rotation. Offsets are computed from
 * the rest pose and never from the current one, so they do not build up over time. The comfort
 * strength scales the result last.
 */
#include "waymark/game/camera/CameraHeadBob.h"

#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/SceneObject.h"
#include "waymark/core/World.h"
#include "waymark/game/player/PlayerControlerManager.h"
#include "waymark/save/KeptValues.h"

namespace waymark::game {

void CameraHeadBob::_SetBobStrength(float strength) {
    strength_.Set(strength);
}

float CameraHeadBob::BobStrength() const {
    // The project's own setting is handed over with each read; Update asks again every frame, so a
    // changed strength shows without a restart.
    return strength_.Get(world().settings().comfort.headBob);
}

void CameraHeadBob::Awake() {
    playerManager =
        Ref<PlayerControlerManager>(FindPartner<PlayerControlerManager>(*this, "playerManager"));
    SceneObject* node = cameraHeadBobPos.Get();
    if (!node) {
        ConfigError(*this, "cameraHeadBobPos", "is not set");
        return;
    }
    // Must be read before any bobbing moves the node, since all later offsets are measured from
    // these two values.
    restPosition = node->transform().localPosition();
    restRotation = node->transform().localRotation();
    // Reached only with a node set, so Update stays idle unless both the node and the player were
    // found.
    ready_ = playerManager.Get() != nullptr;
}

void CameraHeadBob::Update() {
    if (!ready_) return;
    const float dt = time().deltaTime;
    // Paused: the player reads as standing still, and an Idle asset would pull the view to rest
    // under the pause screen. The bob freezes with the timer instead.
    if (dt == 0.f) return;
    // The timer is shared by all states and is not reset when the state changes, so a new state's
    // curves are entered at the running time, not at their beginning.
    bobTimer += dt;
    const PlayerControlerManager* pm = playerManager.Get();
    // The node is checked here for the whole frame; the two offset methods below use it without a
    // check of their own.
    if (!pm || !cameraHeadBobPos.Get()) return;
    const float strength = BobStrength();
    for (const BobbingPropertiesInfo* info : bobbingPropertiesInfos)
        if (info && pm->PlayerState == BobStateName(info->SelectedState))
            applyBobbing(*info, strength);
}

void CameraHeadBob::applyBobbing(const BobbingPropertiesInfo& info, float strength) {
    for (const CurveProp& p : info.CurveProps) {
        // The comfort strength scales the offset only, so 1 is the designed motion exactly.
        const float v = p.curve.Evaluate(bobTimer * p.BobbingSpeed()) * p.BobbingAmount();
        if (p.SelectedTransform == CurveTarget::Rotation)
            applyRotationOffset(p.SelectedAxis, v * strength);
        else if (p.SelectedTransform == CurveTarget::Position)
            applyPositionOffset(p.SelectedAxis, v * strength);
    }
}

// Writes the whole local position as rest plus one axis. Two position entries in one frame
// therefore do not add up: after 0.1 on X and then 0.2 on Y, only the Y offset remains.
void CameraHeadBob::applyPositionOffset(CurveAxis axis, float value) {
    Vec3 p = restPosition;
    switch (axis) {
        case CurveAxis::X:
            p.x += value;
            break;
        case CurveAxis::Y:
            p.y += value;
            break;
        case CurveAxis::Z:
            p.z += value;
            break;
    }
    cameraHeadBobPos.Get()->transform().SetLocalPosition(p);
}

// Like the position variant, this replaces the node's rotation, so the last rotation entry of a
// frame decides. A value of 0.1 turns the node by 5 degrees.
void CameraHeadBob::applyRotationOffset(CurveAxis axis, float value) {
    // 50 degrees per unit of bob value.
    const float degrees = value * 50.f;
    Quat turn = math::Identity();
    switch (axis) {
        case CurveAxis::X:
            turn = math::AngleAxis(degrees, math::kRight);
            break;
        case CurveAxis::Y:
            turn = math::AngleAxis(degrees, math::kUp);
            break;
        case CurveAxis::Z:
            turn = math::AngleAxis(degrees, math::kForward);
            break;
    }
    // With the turn on the right of the product, it happens about the node's own axes as they lie
    // at rest, not about the parent's.
    cameraHeadBobPos.Get()->transform().SetLocalRotation(restRotation * turn);
}

// The player's comfort choice is a setting: kept between runs when the project keeps saves.
WAYMARK_KEPT_VALUE("CameraHeadBob.comfort", CameraHeadBob::Comfort().stored(), -1.f, 1.f);

WAYMARK_COMPONENT(CameraHeadBob, "CameraHeadBob") {
    type.Summary(
        "Moves and turns the camera rig's bob node with the curves of the asset matching the "
        "player's movement state.");
    type.Field<&CameraHeadBob::playerManager>("playerManager")
        .Hidden()
        .Doc("The scene's PlayerControlerManager, found before the first frame.");
    type.Field<&CameraHeadBob::cameraHeadBobPos>("cameraHeadBobPos")
        .Doc("The bob node: the object whose local position and rotation the curves drive.");
    type.Field<&CameraHeadBob::bobbingPropertiesInfos>("bobbingPropertiesInfos")
        .Doc(
            "The state assets (*.bobbing.json), in order; every one matching PlayerState "
            "applies.");
    type.Field<&CameraHeadBob::restPosition>("restPosition")
        .Hidden()
        .Doc("The bob node's local position before the first frame.");
    type.Field<&CameraHeadBob::restRotation>("restRotation")
        .Hidden()
        .Doc("The bob node's local rotation before the first frame.");
    type.Field<&CameraHeadBob::bobTimer>("bobTimer")
        .Hidden()
        .Doc("Game seconds since the component began; the curves are read at this time.");
    type.Operation<&CameraHeadBob::_SetBobStrength>("_SetBobStrength")
        .Doc(
            "Comfort setting for all head bob, kept for the run: 0 turns it off, 1 is as "
            "designed.");
}

}  // namespace waymark::game
