/*
 * Holds the camera steps shared by the mouse and touch controllers: detach the holder once, then
 * follow and turn it through the player manager's references.
 */
#include "waymark/game/player/CameraRig.h"

#include "waymark/core/SceneObject.h"
#include "waymark/game/player/PlayerControlerManager.h"

namespace waymark::game {

void CameraRig::DetachHolder(PlayerControlerManager& manager) {
    // As a child, the holder would also be carried along by its parent's motion, on top of the
    // smoothing in Follow.
    if (SceneObject* holder = manager.CameraHolder.Get())
        holder->transform().SetParent(nullptr, true);
}

void CameraRig::Follow(PlayerControlerManager& manager, float dt) {
    SceneObject* holder = manager.CameraHolder.Get();
    SceneObject* target = manager.CameraPosition.Get();
    if (!holder || !target) return;
    Transform& h = holder->transform();
    const Transform& to = target->transform();
    // Position closes half as fast as rotation: smoothSpeed 10 and dt 0.02 give 0.1 and 0.2 of the
    // remaining gap. The clamp stops a long frame from overshooting the target.
    const float t = math::Clamp01(manager.smoothSpeed * 0.5f * dt);
    const float turn = math::Clamp01(manager.smoothSpeed * dt);
    const Vec3 p = h.position();
    h.SetPositionAndRotation(p + (to.position() - p) * t,
                             glm::slerp(h.rotation(), to.rotation(), turn));
}

void CameraRig::Apply(PlayerControlerManager& manager, float pitch, float yaw) {
    // Pitch tilts only the head and yaw turns the whole body, so the body stays upright and its
    // forward direction stays level for walking.
    if (SceneObject* head = manager.CameraRoot.Get())
        head->transform().SetLocalRotation(math::Euler(pitch, 0.f, 0.f));
    manager.transform().SetRotation(math::Euler(0.f, yaw, 0.f));
}

}  // namespace waymark::game
