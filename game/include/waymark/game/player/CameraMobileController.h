#pragma once
// Touch look for the first-person player: while a finger drags on the level's FixedTouchField,
// yaw turns the player object and pitch the head node; the camera on CameraHolder, detached from
// the player, chases CameraPosition with smoothing. Leaves the pointer free and visible.
// Attached by PlayerControlerManager on every platform but PC.

#include "waymark/core/Component.h"
#include "waymark/core/Math.h"
#include "waymark/core/Ref.h"

namespace waymark::game {

class FixedTouchField;
class InputManager;
class PlayerControlerManager;

class CameraMobileController : public Component {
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
    Ref<FixedTouchField> touchField;
    Vec2 lookDelta{0.f};
    float pitch = 0.f;
    float yaw = 0.f;
};

}  // namespace waymark::game
