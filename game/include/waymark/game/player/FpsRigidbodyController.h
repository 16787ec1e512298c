#pragma once
// Moves the first-person player as a rigid body: sets its horizontal velocity every physics
// step, gives it an upward impulse to jump, and runs the crouch state machine on the capsule
// collider. Gravity and collisions are the simulation's. Attached by PlayerControlerManager.

#include "waymark/core/Component.h"
#include "waymark/core/Math.h"

namespace waymark::game {

class PlayerControlerManager;

class FpsRigidbodyController : public Component {
public:
    /// Puts the capsule and the head node into the crouched or the standing shape.
    void ToggleCrouch(bool crouch);
    /// Calls Jump() when a jump is due.
    void checkJumping();
    /// Gives the body the jump impulse (3 × jumpForce, upward), unconditionally.
    void Jump();

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void handleCrouch();
    void ApplyShape(float height, float centerY);

    PlayerControlerManager* playerManager = nullptr;
    /// Wanted velocity of the last frame step; only x and z are applied.
    Vec3 velocity{0.f};
};

}  // namespace waymark::game
