#pragma once
// Mouse (or right-stick) look for the first-person player on PC: yaw turns the player object,
// pitch the head node, and the camera on CameraHolder, detached from the player, chases
// CameraPosition with smoothing. Locks and hides the pointer. Attached by PlayerControlerManager.

#include "waymark/core/Component.h"
#include "waymark/core/Math.h"
#include "waymark/core/Ref.h"

namespace waymark::game {

class InputManager;
class PlayerControlerManager;

class CameraPcController : public Component {
public:
    void Awake() override;
    void Update() override;

    /// Head pitch (degrees, + down, within ±90) and body yaw (degrees, not wrapped).
    float currentPitch() const { return pitch; }
    float currentYaw() const { return yaw; }

private:
    void look();
    void readInput();

    PlayerControlerManager* playerManager = nullptr;
    Ref<InputManager> inputManager;
    Vec2 lookDelta{0.f};
    float pitch = 0.f;
    float yaw = 0.f;
};

}  // namespace waymark::game
