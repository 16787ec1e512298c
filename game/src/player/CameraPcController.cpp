/*
 * Turns the player's view from mouse motion and moves the camera holder smoothly after its target.
 * Awake links the managers, detaches the holder, and locks and hides the pointer. Each Update
 * applies the stored mouse delta, follows the rig and then reads the delta for the next frame.
 */
#include "waymark/game/player/CameraPcController.h"

#include "waymark/core/ComponentHelpers.h"
#include "waymark/game/input/InputManager.h"
#include "waymark/game/player/CameraRig.h"
#include "waymark/game/player/PlayerControlerManager.h"
#include "waymark/input/InputSystem.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark::game {

WAYMARK_COMPONENT(CameraPcController, "CameraPcController") {
    type.Summary(
        "Mouse look of the first-person player (attached by PlayerControlerManager on PC); the "
        "camera follows the rig with smoothing.");
}

void CameraPcController::Awake() {
    playerManager = GetComponent<PlayerControlerManager>();
    if (!playerManager) {
        ConfigError(*this, "playerManager", "no PlayerControlerManager on the object");
        return;
    }
    inputManager = Ref<InputManager>(InputManager::instance());
    CameraRig::DetachHolder(*playerManager);
    yaw = transform().eulerAngles().y;
    InputSystem& input = world().EnsureSystem<InputSystem>();
    input.SetPointerLocked(true);
    input.SetPointerVisible(false);
}

void CameraPcController::Update() {
    if (!playerManager) return;
    if (playerManager->canLook) look();
    CameraRig::Follow(*playerManager, time().deltaTime);
    // Read even while canLook is false, so when looking is allowed again only the latest delta is
    // applied, not one from before the pause.
    readInput();
}

// Not scaled by frame time: a mouse delta is already the motion since the last frame.
void CameraPcController::look() {
    const float k = playerManager->Sensetivity * playerManager->SensitivityMultiplier / 50.f;
    // Moving by positive y lowers pitch. With k at 1, a delta of 100 from pitch 0 gives -100,
    // which is held at -90 so the view cannot tip over backwards.
    pitch = math::Clamp(pitch - lookDelta.y * k, -90.f, 90.f);
    yaw += lookDelta.x * k;
    CameraRig::Apply(*playerManager, pitch, yaw);
}

void CameraPcController::readInput() {
    if (InputManager* input = inputManager.Get()) lookDelta = input->GetMouseDelta();
}

}  // namespace waymark::game
