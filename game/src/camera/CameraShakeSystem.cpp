#include "waymark/game/camera/CameraShakeSystem.h"

#include <algorithm>

#include "waymark/core/Log.h"
#include "waymark/core/World.h"
#include "waymark/save/KeptValues.h"

namespace waymark::game {

Quat CameraShakeSystem::axisRotation(ShakeAxis axis, float degrees) {
    switch (axis) {
        case ShakeAxis::X:
            return math::AngleAxis(degrees, math::kRight);
        case ShakeAxis::Y:
            return math::AngleAxis(degrees, math::kUp);
        case ShakeAxis::Z:
            return math::AngleAxis(degrees, math::kForward);
    }
    return math::Identity();
}

void CameraShakeSystem::_SetShakeStrength(float strength) {
    strength_.Set(strength);
}

float CameraShakeSystem::ShakeStrength() const {
    return strength_.Get(world().settings().comfort.cameraShake);
}

void CameraShakeSystem::Awake() {
    // The rest is the identity whatever the pivot's rotation is now.
    restRotation = math::Identity();
}

void CameraShakeSystem::resetRotation() {
    if (SceneObject* pivot = cameraShakeTransform.Get())
        pivot->transform().SetLocalRotation(restRotation);
}

void CameraShakeSystem::Shake(int32_t id) {
    if (!cameraShakeTransform.Get()) {
        Log::Warning("Camera Transform not found!");
        return;
    }
    std::vector<uint32_t> selected;
    for (size_t i = 0; i < shakeList.size(); ++i)
        if (shakeList[i].shakeID == id) selected.push_back(static_cast<uint32_t>(i));
    // The pivot keeps the rotation the stopped shake left it at: the new shake starts from it.
    if (shakeRoutine) StopRoutine(shakeRoutine);
    shakeRoutine = StartRoutine(runShakes(std::move(selected)));
}

Routine CameraShakeSystem::runShakes(std::vector<uint32_t> shakes) {
    // The entries are kept by index, so that a list changed during the shake is read safely.
    SceneObject* pivot = cameraShakeTransform.Get();
    if (!pivot) co_return;
    const Quat original = pivot->transform().localRotation();
    std::vector<Quat> originalRotations(shakes.size(), original);
    float maxDuration = 0.f;
    for (uint32_t i : shakes) {
        const ShakeProperties& s = shakeList[i];
        // Float division on purpose: speed 0 with a later last key never ends by itself.
        const float d = s.shakeIntensityCurve.lastKeyTime() / s.speed;
        if (d > maxDuration) maxDuration = d;
    }
    float elapsed = 0.f;
    for (;;) {
        pivot = cameraShakeTransform.Get();
        if (!pivot) co_return;
        if (!(elapsed < maxDuration)) {
            resetRotation();
            co_return;
        }
        const float dt = time().deltaTime;
        elapsed += dt;
        const float blend = std::clamp(5.f * dt, 0.f, 1.f);
        // The comfort strength scales the angles only: timing and the end at rest stay.
        const float strength = ShakeStrength();
        Transform& t = pivot->transform();
        for (size_t k = 0; k < shakes.size(); ++k) {
            if (shakes[k] >= shakeList.size()) continue;
            const ShakeProperties& s = shakeList[shakes[k]];
            const float v = s.shakeIntensityCurve.Evaluate(elapsed * s.speed);
            const Quat target =
                originalRotations[k] * axisRotation(s.axis, v * s.intensity * strength);
            t.SetLocalRotation(math::Lerp(t.localRotation(), target, blend));
        }
        co_await NextFrame{};
    }
}

// The player's comfort choice is a setting: kept between runs when the project keeps saves.
WAYMARK_KEPT_VALUE("CameraShakeSystem.comfort", CameraShakeSystem::Comfort().stored(), -1.f, 1.f);

WAYMARK_COMPONENT(CameraShakeSystem, "CameraShakeSystem") {
    type.Summary(
        "Turns the camera rig's shake pivot through short rotational shakes chosen by ID.");
    type.Field<&CameraShakeSystem::shakeList>("shakeList")
        .Doc("The shake entries; Shake plays every entry with the ID it is given.");
    type.Field<&CameraShakeSystem::cameraShakeTransform>("cameraShakeTransform")
        .Doc("The shake pivot: the object whose local rotation the shake drives.");
    type.Field<&CameraShakeSystem::restRotation>("restRotation")
        .Hidden()
        .Doc("The pivot's rotation when a shake ends: the identity.");
    type.Operation<&CameraShakeSystem::Shake>("Shake").Doc(
        "Plays every entry with this ID, replacing a shake in progress.");
    type.Operation<&CameraShakeSystem::_SetShakeStrength>("_SetShakeStrength")
        .Doc(
            "Comfort setting for all camera shakes, kept for the run: 0 turns them off, 1 is "
            "as designed.");
}

}  // namespace waymark::game
