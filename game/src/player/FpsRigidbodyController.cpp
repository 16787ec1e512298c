/*
 * Moves the player by setting the velocity of a physics body. Update checks for a jump, settles
 * the crouch state and works out the wanted horizontal velocity; FixedUpdate hands that velocity
 * to the body. Input, ground state and the body itself come from the player manager, and without
 * one the methods return early.
 */
#include "waymark/game/player/FpsRigidbodyController.h"

#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"
#include "waymark/game/player/PlayerControlerManager.h"
#include "waymark/physics/CapsuleCollider.h"
#include "waymark/physics/PhysicsBody.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark::game {

WAYMARK_COMPONENT(FpsRigidbodyController, "FpsRigidbodyController") {
    type.Summary(
        "Rigid-body movement of the first-person player (attached by PlayerControlerManager): "
        "horizontal velocity, jump impulse and crouching.");
    type.Operation<&FpsRigidbodyController::ToggleCrouch>("ToggleCrouch")
        .Doc("Puts the body into the crouched (true) or standing (false) shape.");
    type.Operation<&FpsRigidbodyController::checkJumping>("checkJumping")
        .Doc("Jumps when a jump is due.");
    type.Operation<&FpsRigidbodyController::Jump>("Jump").Doc(
        "Gives the body its upward jump impulse, whether or not it stands on ground.");
}

void FpsRigidbodyController::Awake() {
    playerManager = GetComponent<PlayerControlerManager>();
    if (!playerManager)
        ConfigError(*this, "playerManager", "no PlayerControlerManager on the object");
}

void FpsRigidbodyController::Update() {
    if (!playerManager) return;
    PlayerControlerManager& m = *playerManager;
    // Runs before handleCrouch, so the jump test sees the crouch state left by the previous frame:
    // a request to stand up cannot also allow a jump in the same frame.
    checkJumping();
    handleCrouch();
    const Transform& t = transform();
    Vec3 direction = t.right() * m.movement.x + t.forward() * m.movement.y;
    const float length = glm::length(direction);
    direction = length > 0.00001f ? direction / length : Vec3(0.f);
    // Not multiplied by frame time, since the body takes a velocity: currentInputSpeed 3 gives 6.3
    // units per second. Without input it is zero, which stops the player's horizontal motion.
    velocity = direction * (m.currentInputSpeed * 2.1f);
    // Measured from the body, so it reflects what the player really does, such as being stopped by
    // a wall, and includes vertical speed.
    if (PhysicsBody* body = m.rb.Get()) m.currentMovementSpeed = glm::length(body->velocity());
}

void FpsRigidbodyController::FixedUpdate() {
    if (!playerManager) return;
    // The body's own y is passed back so that falling and the jump impulse are kept; only x and z
    // are overwritten.
    if (PhysicsBody* body = playerManager->rb.Get())
        body->SetVelocity(Vec3(velocity.x, body->velocity().y, velocity.z));
}

void FpsRigidbodyController::checkJumping() {
    if (!playerManager) return;
    if (playerManager->Jumping && playerManager->isGrounded && !playerManager->isCrouching) Jump();
}

void FpsRigidbodyController::Jump() {
    if (!playerManager) return;
    if (PhysicsBody* body = playerManager->rb.Get())
        body->AddImpulse(Vec3(0.f, 3.f * playerManager->jumpForce, 0.f));
}

// The same state machine as the character mover's; only the final stand-up writes no line of
// its own (ToggleCrouch(false) does).
void FpsRigidbodyController::handleCrouch() {
    PlayerControlerManager& m = *playerManager;
    if (!m.canCrouch) return;
    // Does nothing without headroom, or once the head is back at its original height, so the
    // standing shape is not applied again in each standing frame.
    auto standUpIfNeeded = [&] {
        if (!m.canStand) return;
        SceneObject* head = m.CameraRoot.Get();
        if (head && head->transform().localPosition().y != m.originalHeadYLocalPos)
            ToggleCrouch(false);
    };
    if (m.isGrounded && !m.Crouching) {
        if (m.isCrouching)
            ToggleCrouch(true);
        else
            standUpIfNeeded();
        return;
    }
    // A request on the ground while standing. The flag is set first, and later frames without a
    // request use it to keep the crouched shape.
    if (m.isGrounded && !m.isCrouching) {
        m.isCrouching = true;
        ToggleCrouch(true);
        return;
    }
    if (!m.isCrouching) {
        standUpIfNeeded();
        return;
    }
    // No room to stand: the crouched shape is applied again and isCrouching stays true.
    if (!m.canStand) {
        ToggleCrouch(true);
        return;
    }
    m.isCrouching = false;
    standUpIfNeeded();
}

void FpsRigidbodyController::ApplyShape(float height, float centerY) {
    // The collider reference is optional; without it only the head moves when crouching.
    CapsuleCollider* capsule = playerManager->capsuleCollider.Get();
    if (!capsule) return;
    const Vec3 center(0.f, centerY, 0.f);
    // Only real changes rebuild the body's shape: the crouched shape is re-applied every frame.
    if (capsule->height != height) capsule->SetHeight(height);
    if (capsule->center != center) capsule->SetCenter(center);
}

void FpsRigidbodyController::ToggleCrouch(bool crouch) {
    if (!playerManager) return;
    PlayerControlerManager& m = *playerManager;
    Log::Info(crouch ? "true" : "false");
    SceneObject* head = m.CameraRoot.Get();
    if (crouch) {
        // The centre is set to half the height, so the capsule shrinks from the top and its foot
        // stays at local y 0.
        ApplyShape(m.crouchColliderHight, m.crouchColliderHight * 0.5f);
        if (!head) return;
        Transform& h = head->transform();
        const Vec3 p = h.localPosition();
        if (p.y != m.crouchColliderHight) h.SetLocalPosition(Vec3(p.x, m.crouchColliderHight, p.z));
        return;
    }
    Log::Info("Stand Up");
    // The shape is restored before the head is looked up, so a direct call stands the collider up
    // even when there is no head.
    ApplyShape(m.originalHeight, m.originalColliderCenter);
    if (!head) return;
    Transform& h = head->transform();
    const Vec3 p = h.localPosition();
    // Only the height is restored; x and z keep their present values.
    h.SetLocalPosition(Vec3(p.x, m.originalHeadYLocalPos, p.z));
}

}  // namespace waymark::game
