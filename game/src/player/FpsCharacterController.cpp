/*
 * Moves the player through a CharacterMover, keeping its own vertical speed in velocity.y. Awake
 * copies the capsule's shape to the mover; each Update then applies gravity, settles the crouch
 * state, moves, and checks for a jump. Input, ground state and settings are read from the player
 * manager, which also holds the shared isCrouching flag. Without a manager or a mover, Update does
 * nothing.
 */
#include "waymark/game/player/FpsCharacterController.h"

#include <cmath>

#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"
#include "waymark/game/player/PlayerControlerManager.h"
#include "waymark/physics/CapsuleCollider.h"
#include "waymark/physics/CharacterMover.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark::game {

WAYMARK_COMPONENT(FpsCharacterController, "FpsCharacterController") {
    type.Summary(
        "Character-mover movement of the first-person player (attached by "
        "PlayerControlerManager): gravity, jumps, walking and crouching.");
    type.Operation<&FpsCharacterController::ToggleCrouch>("ToggleCrouch")
        .Doc("Puts the body into the crouched (true) or standing (false) shape.");
    type.Operation<&FpsCharacterController::checkJumping>("checkJumping")
        .Doc("Adds the jump's take-off speed when a jump is due.");
}

void FpsCharacterController::Awake() {
    playerManager = GetComponent<PlayerControlerManager>();
    if (!playerManager) {
        ConfigError(*this, "playerManager", "no PlayerControlerManager on the object");
        return;
    }
    auto* capsule = GetComponent<CapsuleCollider>();
    // Published on the manager because ApplyShape later resizes the capsule through that
    // reference.
    playerManager->capsuleCollider = Ref<CapsuleCollider>(capsule);
    CharacterMover* mover = playerManager->cc.Get();
    if (capsule && mover) {
        mover->SetHeight(capsule->height);
        mover->SetRadius(capsule->radius);
        mover->SetCenter(capsule->center);
    }
}

void FpsCharacterController::Update() {
    if (!playerManager || !playerManager->cc) return;
    applyGravity();
    handleCrouch();
    move();
    // Comes after move, so the take-off speed first lifts the player in the next frame.
    // applyGravity leaves it alone there, since it resets only a negative speed while grounded.
    checkJumping();
}

void FpsCharacterController::applyGravity() {
    if (!playerManager->isGrounded)
        velocity.y += gravity * time().deltaTime;
    else if (velocity.y < 0.f)
        velocity.y = -2.f;  // keeps the grounded player pressed against the ground
}

// Crouching is the request read here, isCrouching the lasting state. On the ground a request
// switches between crouched and standing; without one, the current shape is kept up.
void FpsCharacterController::handleCrouch() {
    PlayerControlerManager& m = *playerManager;
    if (!m.canCrouch) return;
    if (m.isGrounded && !m.Crouching) {
        if (m.isCrouching)
            ToggleCrouch(true);
        else
            standUpIfNeeded();
        return;
    }
    // From here on the player is in the air or a request is present.
    if (m.isGrounded && !m.isCrouching) {
        m.isCrouching = true;
        ToggleCrouch(true);
        return;
    }
    // A player who is crouched in the air passes this test and goes on to the code below even
    // without a request, so leaving the ground ends the crouch once canStand is true.
    if (!m.isCrouching) {  // in the air, standing
        standUpIfNeeded();
        return;
    }
    // A press while crouched on the ground, or crouched in the air: stand if there is room; a
    // refused press is dropped.
    if (!m.canStand) {
        ToggleCrouch(true);
        return;
    }
    m.isCrouching = false;
    standUpIfNeeded();
}

void FpsCharacterController::standUpIfNeeded() {
    PlayerControlerManager& m = *playerManager;
    if (!m.canStand) return;
    SceneObject* head = m.CameraRoot.Get();
    // The exact float comparison works because ToggleCrouch(false) writes this very value to the
    // head. Once it is back in place, standing frames stop here.
    if (!head || head->transform().localPosition().y == m.originalHeadYLocalPos) return;
    Log::Info("Stand Up");
    ToggleCrouch(false);
}

void FpsCharacterController::move() {
    PlayerControlerManager& m = *playerManager;
    const Transform& t = transform();
    Vec3 direction = t.right() * m.movement.x + t.forward() * m.movement.y;
    const float length = glm::length(direction);
    // Scaled to length 1 so diagonals are no faster: input (1, 1) becomes about 0.71 on each axis.
    // The threshold avoids dividing by zero when there is no input.
    direction = length > 0.00001f ? direction / length : Vec3(0.f);
    const float dt = time().deltaTime;
    // A distance for this frame, not a speed: currentInputSpeed 3 and dt 0.02 give 0.12 units.
    const float speed = m.currentInputSpeed * 2.f * dt;
    CharacterMover& mover = *m.cc;
    mover.Move(Vec3(direction.x * speed, velocity.y * dt, direction.z * speed));
    m.currentMovementSpeed = glm::length(mover.velocity());
}

void FpsCharacterController::checkJumping() {
    if (!playerManager) return;
    // Speed needed to rise jumpForce units against gravity, from v * v = 2 * g * h; gravity has to
    // be negative for a positive jumpForce. With jumpForce 5 and gravity -10 it is 10, and added
    // to the resting -2 it leaves 8.
    if (playerManager->Jumping && playerManager->isGrounded && !playerManager->isCrouching)
        velocity.y += std::sqrt(playerManager->jumpForce * -2.f * gravity);
}

// Shapes are only rebuilt when they change: the crouched shape is re-applied every frame.
void FpsCharacterController::ApplyShape(float height, float centerY) {
    PlayerControlerManager& m = *playerManager;
    const Vec3 center(0.f, centerY, 0.f);
    if (CapsuleCollider* capsule = m.capsuleCollider.Get()) {
        if (capsule->height != height) capsule->SetHeight(height);
        if (capsule->center != center) capsule->SetCenter(center);
    }
    if (CharacterMover* mover = m.cc.Get()) {
        if (mover->height != height) mover->SetHeight(height);
        if (mover->center != center) mover->SetCenter(center);
    }
}

void FpsCharacterController::ToggleCrouch(bool crouch) {
    if (!playerManager) return;
    PlayerControlerManager& m = *playerManager;
    Log::Info(crouch ? "true" : "false");
    SceneObject* head = m.CameraRoot.Get();
    if (crouch) {
        // Half the height as centre keeps the capsule's foot at local y 0: a height of 1.2 is
        // centred at 0.6.
        ApplyShape(m.crouchColliderHight, m.crouchColliderHight * 0.5f);
        if (!head) return;
        Transform& h = head->transform();
        const Vec3 p = h.localPosition();
        if (p.y != m.crouchColliderHight) h.SetLocalPosition(Vec3(p.x, m.crouchColliderHight, p.z));
        return;
    }
    if (!head) return;
    Transform& h = head->transform();
    const Vec3 p = h.localPosition();
    // The head's height tells whether the body is crouched, so when it is already at standing
    // height the shape is left untouched.
    if (p.y == m.originalHeadYLocalPos) return;
    Log::Info("Stand Up");
    ApplyShape(m.originalHeight, m.originalColliderCenter);
    h.SetLocalPosition(Vec3(p.x, m.originalHeadYLocalPos, p.z));
}

}  // namespace waymark::game
