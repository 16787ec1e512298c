#pragma once
// The hub of the first-person player. Before the first frame it attaches the movement component
// (character mover or rigid body) and the camera component (mouse look on PC, touch look
// otherwise); every frame it polls the input manager, tests the ground and the head room, and
// publishes the player's state in public fields that the attached components, head bob,
// footsteps and settings read. Level logic freezes it through _setCanMove and _setCanLook.

#include <string>

#include "waymark/core/Component.h"
#include "waymark/core/LayerMask.h"
#include "waymark/core/Math.h"
#include "waymark/core/Ref.h"
#include "waymark/game/player/ControllerKind.h"

namespace waymark {
class CapsuleCollider;
class CharacterMover;
class PhysicsBody;
}  // namespace waymark

namespace waymark::game {

class InputManager;

class PlayerControlerManager : public Component {
public:
    ControllerKind SelectedControler = ControllerKind::RigidbodyController;
    /// Attached by setup for the matching controller kind.
    Ref<PhysicsBody> rb;
    Ref<CharacterMover> cc;
    Ref<CapsuleCollider> capsuleCollider;

    bool canMove = false;
    bool canLook = false;
    bool canRun = false;
    bool canJump = false;
    bool canCrouch = false;
    bool isCrouching = false;
    bool isRunning = false;
    bool isMoving = false;
    /// Crouch pressed in the frame the input was last read.
    bool Crouching = false;
    /// Jump pressed in the frame the input was last read.
    bool Jumping = false;
    /// True only in the frame the feet touch ground after not touching it.
    bool Grounded = false;
    /// "Idle", "isWalking", "isRunning", "isCrouching", "inAir" or "Grounded"; empty before the
    /// first frame.
    std::string PlayerState;

    // Designer-set, private in level terms.
    float moveSpeed = 2.f;
    float runSpeed = 3.f;
    float crouchSpeed = 1.f;

    float currentInputSpeed = 0.f;
    /// The player's measured speed (units per second), written by the movement component.
    float currentMovementSpeed = 0.f;
    /// x = sideways input (+ right), y = forward input, z = 0.
    Vec3 movement{0.f};

    Ref<SceneObject> CameraRoot;
    Ref<SceneObject> CameraPosition;
    Ref<SceneObject> CameraHolder;
    float Sensetivity = 200.f;
    float SensitivityMultiplier = 1.f;
    float smoothSpeed = 5.f;
    float jumpForce = 4.f;
    float crouchColliderHight = 0.f;
    float originalHeight = 0.f;
    float originalColliderCenter = 0.f;
    float originalHeadYLocalPos = 0.f;

    // Designer-set, private in level terms.
    Ref<SceneObject> GroundCheckPoint;
    float GroundCheckDistance = 0.f;
    LayerMask groundMask = LayerMask::None();
    float StandCheckDistance = 0.f;
    LayerMask standMask = LayerMask::None();

    bool isGrounded = false;
    bool canStand = false;

    /// Stops or restarts movement input; clears `movement`.
    void _setCanMove(bool value);
    /// Stops or restarts looking.
    void _setCanLook(bool value);
    /// Sets `isCrouching` and puts the attached movement component into that shape.
    void ToggleCrouch(bool crouch);

    void Awake() override;
    void Update() override;

private:
    void setUpPlayer();
    void checkGround();
    void readInput();
    void checkStand();
    void updatePlayerState();
    void SetState(const char* text);

    InputManager* inputManager() const;
    Ref<InputManager> inputManager_;
    bool wasGrounded_ = false;
    bool setUp_ = false;
};

}  // namespace waymark::game
