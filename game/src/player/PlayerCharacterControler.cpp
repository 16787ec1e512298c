/*
 * Moves a first-person body through a CharacterMover in a fixed chain of steps, one pass per
 * Update. Members link the steps: tests, readInput and chooseSpeed store what moveStep, jumpStep
 * and crouchStep use in the next frame, while verticalSpeed passes from jumpStep to gravityStep
 * within the same frame. Awake must run first, as it records the standing shape that crouchStep
 * restores. Horizontal and vertical motion are two separate Move calls.
 */
#include "waymark/game/player/PlayerCharacterControler.h"

#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/SceneObject.h"
#include "waymark/game/input/InputManager.h"
#include "waymark/game/input/SystemPlatformManager.h"
#include "waymark/game/input/joystickThreshold.h"
#include "waymark/physics/CharacterMover.h"
#include "waymark/physics/PhysicsWorld.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark::game {

WAYMARK_COMPONENT(PlayerCharacterControler, "PlayerCharacterControler") {
    using P = PlayerCharacterControler;
    type.Summary(
        "A self-contained first-person body controller on a CharacterMover: walks, runs, jumps "
        "and crouches from the input manager; turns no camera.");
    type.Field<&P::canMove>("canMove").Doc("The move step runs.");
    type.Field<&P::canRun>("canRun").Doc("The running speed may be chosen.");
    type.Field<&P::canJump>("canJump").Doc("The jump step runs.");
    type.Field<&P::canCrouch>("canCrouch").Doc("The crouch step runs.");
    type.Field<&P::currentSpeed>("currentSpeed")
        .Hidden()
        .Doc("Measured speed of the mover (written while running).");
    type.Field<&P::walkingSpeed>("walkingSpeed").Doc("Walking speed, units per second.");
    type.Field<&P::runningSpeed>("runningSpeed").Doc("Running speed, units per second.");
    type.Field<&P::crouchSpeed>("crouchSpeed").Doc("Crouching speed, units per second.");
    type.Field<&P::groundLayer>("groundLayer").Doc("Layers tested for ground and for head room.");
    type.Field<&P::groundCheckDistance>("groundCheckDistance")
        .Doc("Radius of the ground test sphere.");
    type.Field<&P::groundCheckPos>("groundCheckPos").Doc("Centre of the ground test sphere.");
    type.Field<&P::jumpForce>("jumpForce").Doc("Vertical speed a jump gives, units per second.");
    type.Field<&P::gravity>("gravity").Doc("Vertical acceleration, units per second squared.");
    type.Field<&P::crouchColliderHight>("crouchColliderHight").Doc("Mover height while crouched.");
    type.Field<&P::crouchCameraHight>("crouchCameraHight")
        .Doc("Local height of cameraHolder while crouched.");
    type.Field<&P::standUpCheckDistance>("standUpCheckDistance")
        .Doc("Radius of the head-room test sphere.");
    type.Field<&P::canStandUpCheck>("canStandUpCheck").Doc("Centre of the head-room test sphere.");
    type.Field<&P::cameraHolder>("cameraHolder")
        .Doc("Camera node that crouching lowers and raises.");
    type.Field<&P::_joystickThreshold>("_joystickThreshold")
        .Doc("The on-screen stick meter (touch devices).");
    type.Field<&P::isCrouching>("isCrouching")
        .Hidden()
        .Doc("The body is crouched (written while running).");
    type.Operation<&P::_FreezePlayer>("_FreezePlayer").Doc("Stops movement; gravity goes on.");
    type.Operation<&P::_UnFreezePlayer>("_UnFreezePlayer").Doc("Restarts movement.");
}

// The standing measures come from the level's own mover and camera node, so SetShape can bring the
// same values back after a crouch.
void PlayerCharacterControler::Awake() {
    mover = Ref<CharacterMover>(GetComponent<CharacterMover>());
    inputManager = Ref<InputManager>(InputManager::instance());
    // Update moves the body before chooseSpeed has run for the first time, so the speed needs a
    // start value.
    activeSpeed = walkingSpeed;
    if (CharacterMover* m = mover.Get()) {
        standingHeight = m->height;
        standingCenter = m->center;
    } else {
        ConfigError(*this, "mover", "the object has no CharacterMover");
    }
    if (SceneObject* cam = cameraHolder.Get())
        standingCameraHeight = cam->transform().localPosition().y;
    if (!inputManager) ConfigError(*this, "inputManager", "no InputManager in the level");
}

// gravityStep stays last so that it uses the ground result tests has just stored and applies a
// jump's speed in the frame jumpStep sets it.
void PlayerCharacterControler::Update() {
    // moveStep, SetShape and gravityStep dereference the mover without a test of their own.
    if (!mover) return;
    moveStep();
    jumpStep();
    crouchStep();
    tests();
    readInput();
    chooseSpeed();
    gravityStep();
}

void PlayerCharacterControler::moveStep() {
    InputManager* input = inputManager.Get();
    if (!canMove || !input) return;
    const Vec2 in = input->GetPlayerMovement();
    const Transform& t = transform();
    Vec3 direction = t.right() * in.x + t.forward() * in.y;
    const float length = glm::length(direction);
    // Just the heading is kept: sideways 0.3 and forward 0.4 have length 0.5 and become 0.6 and
    // 0.8. The threshold avoids dividing by zero when there is no input.
    direction = length > 0.00001f ? direction / length : Vec3(0.f);
    Vec3 horizontal;
    switch (*SystemPlatformManager::staticSelectedPlatform) {
        case PlatformKind::Mobile: {
            joystickThreshold* stick = _joystickThreshold.Get();
            if (!stick) {
                stickMissing_.Report(*this, "_joystickThreshold",
                                     "is not set; touch movement needs it");
                return;
            }
            // Per frame, not per second: the stick's reach sets the step.
            horizontal = direction * (activeSpeed * stick->distancePercentage / 40.f);
            break;
        }
        case PlatformKind::PC:
            horizontal = direction * (activeSpeed * time().deltaTime);
            break;
        default:
            return;
    }
    // The gravity step alone moves the body vertically.
    CharacterMover& m = *mover;
    m.Move(Vec3(horizontal.x, 0.f, horizontal.z));
    // Measured after the horizontal Move and before the one in gravityStep; it keeps its last
    // value when moveStep returns early.
    currentSpeed = glm::length(m.velocity());
}

void PlayerCharacterControler::jumpStep() {
    if (canJump && jumpPressed && grounded && !isCrouching) verticalSpeed = jumpForce;
}

// crouchStep calls this frame after frame, so the comparisons keep the setters from running when
// nothing changes. The camera node's x and z stay as they are.
void PlayerCharacterControler::SetShape(float height, Vec3 center, float cameraHeight) {
    CharacterMover& m = *mover;
    if (m.height != height) m.SetHeight(height);
    if (m.center != center) m.SetCenter(center);
    if (SceneObject* cam = cameraHolder.Get()) {
        Transform& t = cam->transform();
        const Vec3 p = t.localPosition();
        if (p.y != cameraHeight) t.SetLocalPosition(Vec3(p.x, cameraHeight, p.z));
    }
}

void PlayerCharacterControler::crouchStep() {
    if (!canCrouch) return;
    // The flag flips at once, but the shape may follow later: under a low ceiling isCrouching is
    // already false while canStandUp still holds the body down.
    if (crouchPressed) isCrouching = !isCrouching;
    // A centre at half the height keeps the foot of the shape at the object's origin: height 1
    // gives centre 0.5 and a span from 0 to 1.
    if (isCrouching)
        SetShape(crouchColliderHight, Vec3(0.f, crouchColliderHight * 0.5f, 0.f),
                 crouchCameraHight);
    else if (canStandUp)  // otherwise it stays crouched and stands once there is room
        SetShape(standingHeight, standingCenter, standingCameraHeight);
}

// Unset nodes count in opposite ways: with no groundCheckPos the body is not grounded, with no
// canStandUpCheck there is room to stand.
void PlayerCharacterControler::tests() {
    PhysicsWorld& physics = PhysicsWorld::Of(world());
    SceneObject* feet = groundCheckPos.Get();
    // Trigger volumes are neither ground nor ceiling.
    grounded = feet && physics.CheckSphere(feet->transform().position(), groundCheckDistance,
                                           groundLayer, TriggerQuery::Ignore);
    SceneObject* head = canStandUpCheck.Get();
    canStandUp = !head || !physics.CheckSphere(head->transform().position(), standUpCheckDistance,
                                               groundLayer, TriggerQuery::Ignore);
}

// On Mobile a distancePercentage above 0.96 counts as holding run: 0.97 runs, 0.9 walks. With no
// stick set, or on a platform that is neither Mobile nor PC, runHeld keeps its last value.
void PlayerCharacterControler::readInput() {
    InputManager* input = inputManager.Get();
    if (!input) return;
    switch (*SystemPlatformManager::staticSelectedPlatform) {
        case PlatformKind::Mobile:
            if (joystickThreshold* stick = _joystickThreshold.Get())
                runHeld = stick->distancePercentage > 0.96f;
            break;
        case PlatformKind::PC:
            runHeld = input->GetRunButtonHold();
            break;
        default:
            break;
    }
    crouchPressed = input->GetCrouchButton();
    jumpPressed = input->GetJumpButton();
}

// Crouching outranks running. When canCrouch or canRun is off, its branch leaves activeSpeed
// unchanged, so holding run from a walk goes on at walkingSpeed.
void PlayerCharacterControler::chooseSpeed() {
    if (isCrouching) {
        if (canCrouch) activeSpeed = crouchSpeed;
    } else if (runHeld) {
        if (canRun) activeSpeed = runningSpeed;
    } else {
        activeSpeed = walkingSpeed;
    }
}

void PlayerCharacterControler::gravityStep() {
    // On the ground the fall speed restarts at -2 instead of growing, which keeps a small downward
    // push. Testing for a negative speed lets a jump through while the sphere still touches: a
    // jumpForce of 5 stays 5. With gravity -10 and a frame of 0.02 s, -2 becomes -2.2 and the step
    // is -0.044.
    if (grounded && verticalSpeed < 0.f) verticalSpeed = -2.f;
    const float dt = time().deltaTime;
    verticalSpeed += gravity * dt;
    mover->Move(Vec3(0.f, verticalSpeed * dt, 0.f));
}

}  // namespace waymark::game
