/*
 * Turns the player's view from touch drags and moves the camera holder after its target. Awake
 * links the player manager, input manager and touch field, and leaves the pointer free and
 * visible. Update then follows, applies the stored drag and reads the next one; without a player
 * manager it does nothing.
 */
#include "waymark/game/player/CameraMobileController.h"

#include "waymark/core/ComponentHelpers.h"
#include "waymark/game/input/FixedTouchField.h"
#include "waymark/game/input/InputManager.h"
#include "waymark/game/player/CameraRig.h"
#include "waymark/game/player/PlayerControlerManager.h"
#include "waymark/input/InputSystem.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark::game {

WAYMARK_COMPONENT(CameraMobileController, "CameraMobileController") {
    type.Summary(
        "Touch look of the first-person player (attached by PlayerControlerManager off PC): "
        "drags on the FixedTouchField turn the view.");
}

void CameraMobileController::Awake() {
    playerManager = GetComponent<PlayerControlerManager>();
    if (!playerManager) {
        ConfigError(*this, "playerManager", "no PlayerControlerManager on the object");
        return;
    }
    inputManager = Ref<InputManager>(InputManager::instance());
    CameraRig::DetachHolder(*playerManager);
    touchField = Ref<FixedTouchField>(world().FindAny<FixedTouchField>());
    // Apply sets an absolute heading, so yaw starts from the current one; starting at 0 would snap
    // the body round on the first drag.
    yaw = transform().eulerAngles().y;
    InputSystem& input = world().EnsureSystem<InputSystem>();
    input.SetPointerLocked(false);
    input.SetPointerVisible(true);
}

void CameraMobileController::Update() {
    if (!playerManager) return;
    CameraRig::Follow(*playerManager, time().deltaTime);
    if (!touchField || !playerManager->canLook) return;
    // look uses the delta stored by an earlier readInput, so a drag reaches the view one frame
    // after it is read.
    if (touchField->Pressed) look();
    readInput();
}

// Touch look is 5/3 as sensitive as mouse look for the same settings (30 against 50).
void CameraMobileController::look() {
    // With Sensetivity 2 and SensitivityMultiplier 3, k is 0.2, so a delta of 10 turns the view by
    // 2 degrees.
    const float k = playerManager->Sensetivity * playerManager->SensitivityMultiplier / 30.f;
    pitch = math::Clamp(pitch - lookDelta.y * k, -90.f, 90.f);
    yaw += lookDelta.x * k;
    CameraRig::Apply(*playerManager, pitch, yaw);
}

void CameraMobileController::readInput() {
    InputManager* input = inputManager.Get();
    if (!input) return;
    if (touchField->PointerId == 0)
        lookDelta = input->GetTouchDelta0();
    else if (touchField->PointerId == 1)
        lookDelta = input->GetTouchDelta1();
}

}  // namespace waymark::game
