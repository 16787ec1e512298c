#pragma once
// A self-contained first-person body controller on an object with a CharacterMover, for levels
// that do without PlayerControlerManager: walks, runs, jumps and crouches from the input
// manager directly, its speed following the on-screen stick on touch devices. Turns no camera.
// Level logic stops and restarts its movement with _FreezePlayer and _UnFreezePlayer.

#include "waymark/core/Component.h"
#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/LayerMask.h"
#include "waymark/core/Math.h"
#include "waymark/core/Ref.h"

namespace waymark {
class CharacterMover;
}

namespace waymark::game {

class InputManager;
class joystickThreshold;

class PlayerCharacterControler : public Component {
public:
    bool canMove = false;
    bool canRun = false;
    bool canJump = false;
    bool canCrouch = false;
    /// Measured speed of the mover (units per second).
    float currentSpeed = 0.f;
    float walkingSpeed = 0.f;
    float runningSpeed = 0.f;
    float crouchSpeed = 0.f;
    LayerMask groundLayer = LayerMask::None();
    float groundCheckDistance = 0.f;
    Ref<SceneObject> groundCheckPos;
    float jumpForce = 0.f;
    float gravity = -20.f;
    float crouchColliderHight = 0.f;
    float crouchCameraHight = 0.f;
    float standUpCheckDistance = 0.f;
    Ref<SceneObject> canStandUpCheck;
    Ref<SceneObject> cameraHolder;
    Ref<joystickThreshold> _joystickThreshold;
    bool isCrouching = false;

    /// Stops the move step (gravity, jumps and crouching go on).
    void _FreezePlayer() { canMove = false; }
    void _UnFreezePlayer() { canMove = true; }

    void Awake() override;
    void Update() override;

    /// Vertical speed in units per second (+ up), for tests and tools.
    float verticalSpeedNow() const { return verticalSpeed; }

private:
    void moveStep();
    void jumpStep();
    void crouchStep();
    void tests();
    void readInput();
    void chooseSpeed();
    void gravityStep();
    void SetShape(float height, Vec3 center, float cameraHeight);

    float activeSpeed = 0.f;
    bool runHeld = false;
    bool grounded = false;
    float verticalSpeed = 0.f;
    bool jumpPressed = false;
    float standingHeight = 0.f;
    float standingCameraHeight = 0.f;
    bool crouchPressed = false;
    bool canStandUp = false;
    Vec3 standingCenter{0.f};
    Ref<CharacterMover> mover;
    Ref<InputManager> inputManager;
    ConfigErrorOnce stickMissing_;
};

}  // namespace waymark::game
