#pragma once
// Moves the first-person player with a character mover: owns the vertical speed (gravity, the
// ground pin, jumps), turns the manager's movement input into displacement, and runs the crouch
// state machine that resizes the capsule and lowers the head. Attached by PlayerControlerManager;
// every input and setting comes from the manager's fields.

#include "waymark/core/Component.h"
#include "waymark/core/Math.h"

namespace waymark::game {

class PlayerControlerManager;

class FpsCharacterController : public Component {
public:
    /// Puts the capsule, the mover and the head node into the crouched or the standing shape.
    void ToggleCrouch(bool crouch);
    /// Adds the jump's take-off speed when a jump is due.
    void checkJumping();

    void Awake() override;
    void Update() override;

    /// Vertical speed in units per second (+ up), for tests and tools.
    float verticalSpeed() const { return velocity.y; }

private:
    void applyGravity();
    void handleCrouch();
    void standUpIfNeeded();
    void move();
    void ApplyShape(float height, float centerY);

    PlayerControlerManager* playerManager = nullptr;
    Vec3 velocity{0.f};
    float gravity = -10.f;
};

}  // namespace waymark::game
