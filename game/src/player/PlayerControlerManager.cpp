/*
 * Sets up and runs the central component of the first-person player. Awake gathers references and
 * standing measures, then attaches one movement component and one camera component, chosen by
 * SelectedControler and the platform. From then on Update polls input, tests ground and head room,
 * and publishes the results as fields such as movement, isGrounded, canStand and PlayerState. The
 * order within Update matters, because several steps read what an earlier step or the previous
 * frame left in these fields. No body is moved here; crouching is passed on to the movement
 * component.
 */
#include "waymark/game/player/PlayerControlerManager.h"

#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"
#include "waymark/game/input/InputManager.h"
#include "waymark/game/input/SystemPlatformManager.h"
#include "waymark/game/player/CameraMobileController.h"
#include "waymark/game/player/CameraPcController.h"
#include "waymark/game/player/FpsCharacterController.h"
#include "waymark/game/player/FpsRigidbodyController.h"
#include "waymark/level/LintView.h"
#include "waymark/physics/CapsuleCollider.h"
#include "waymark/physics/CharacterMover.h"
#include "waymark/physics/PhysicsBody.h"
#include "waymark/physics/PhysicsWorld.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark::game {

namespace {

// The ground sphere starts inside the player's own capsule: with its layer in the mask the
// player always stands on itself.
void CheckGroundMask(LintView& v) {
    const uint8_t layer = v.Layer(v.object());
    // A mask holds one bit per layer: layer 3 is the bit of value 8, so a mask of 9 (layers 0 and
    // 3) gives the warning.
    if (v.Mask("groundMask") & (1u << layer))
        v.Warn("groundMask", Concat("includes the player's own layer ", int(layer),
                                    ": the ground test hits the player itself, so it is always "
                                    "grounded"));
}

}  // namespace

WAYMARK_COMPONENT(PlayerControlerManager, "PlayerControlerManager") {
    type.Lint(&CheckGroundMask);
    type.Needs<CapsuleCollider>(PartnerPlace::OwnObject, "capsuleCollider");
    type.Needs<InputManager>(PartnerPlace::Scene, "inputManager");
    using P = PlayerControlerManager;
    type.Summary(
        "The first-person player: attaches movement and camera look, polls input, tests ground "
        "and head room, and publishes the movement state.");
    type.Field<&P::SelectedControler>("SelectedControler")
        .Doc("Movement by a rigid body (RigidbodyController) or a character mover.");
    type.Field<&P::rb>("rb").Hidden().Doc("The rigid body attached for RigidbodyController.");
    type.Field<&P::cc>("cc").Hidden().Doc("The character mover attached for CharacterController.");
    type.Field<&P::capsuleCollider>("capsuleCollider")
        .Hidden()
        .Doc("The player's capsule collider.");
    type.Field<&P::canMove>("canMove").Doc("Movement input is read.");
    type.Field<&P::canLook>("canLook").Doc("Look input turns the view.");
    type.Field<&P::canRun>("canRun").Doc("The run input is read.");
    type.Field<&P::canJump>("canJump").Doc("The jump input is read.");
    type.Field<&P::canCrouch>("canCrouch").Doc("The crouch input is read and crouching works.");
    type.Field<&P::isCrouching>("isCrouching").Hidden().Doc("The player is crouched.");
    type.Field<&P::isRunning>("isRunning").Hidden().Doc("The run input is held.");
    type.Field<&P::isMoving>("isMoving").Hidden().Doc("The movement input is past the dead zone.");
    type.Field<&P::Crouching>("Crouching").Hidden().Doc("Crouch was pressed this frame.");
    type.Field<&P::Jumping>("Jumping").Hidden().Doc("Jump was pressed this frame.");
    type.Field<&P::Grounded>("Grounded").Hidden().Doc("True only in the frame of a landing.");
    type.Field<&P::PlayerState>("PlayerState").Hidden().Doc("The movement state text.");
    type.Field<&P::moveSpeed>("moveSpeed")
        .Doc("Walking speed value (the mover walks at twice it).");
    type.Field<&P::runSpeed>("runSpeed").Doc("Running speed value.");
    type.Field<&P::crouchSpeed>("crouchSpeed").Doc("Crouching speed value.");
    type.Field<&P::currentInputSpeed>("currentInputSpeed").Hidden().Doc("The speed value in use.");
    type.Field<&P::currentMovementSpeed>("currentMovementSpeed")
        .Hidden()
        .Doc("Measured speed in units per second (written while running).");
    type.Field<&P::movement>("movement").Hidden().Doc("Movement input: x sideways, y forward.");
    type.Field<&P::CameraRoot>("CameraRoot")
        .Required()
        .Doc("Head node: pitches, crouches, centre of the head-room test.");
    type.Field<&P::CameraPosition>("CameraPosition")
        .Required()
        .Doc("Rig node whose pose the camera follows.");
    type.Field<&P::CameraHolder>("CameraHolder")
        .Required()
        .Doc("Node carrying the camera; detached at start.");
    type.Field<&P::Sensetivity>("Sensetivity").Doc("Base look sensitivity.");
    type.Field<&P::SensitivityMultiplier>("SensitivityMultiplier")
        .Doc("User factor on the sensitivity.");
    type.Field<&P::smoothSpeed>("smoothSpeed").Doc("How fast the camera follows CameraPosition.");
    type.Field<&P::jumpForce>("jumpForce").Doc("Jump strength.");
    type.Field<&P::crouchColliderHight>("crouchColliderHight")
        .Doc("Capsule height while crouched; also the head node's local height then.");
    type.Field<&P::originalHeight>("originalHeight").Hidden().Doc("Standing capsule height.");
    type.Field<&P::originalColliderCenter>("originalColliderCenter")
        .Hidden()
        .Doc("Standing capsule centre height.");
    type.Field<&P::originalHeadYLocalPos>("originalHeadYLocalPos")
        .Hidden()
        .Doc("Standing head height.");
    type.Field<&P::GroundCheckPoint>("GroundCheckPoint")
        .Required()
        .Doc("Centre of the ground test sphere, near the feet.");
    type.Field<&P::GroundCheckDistance>("GroundCheckDistance")
        .Doc("Radius of the ground test sphere.");
    type.Field<&P::groundMask>("groundMask")
        .Doc("Layers that count as ground (leave the player's own out).");
    type.Field<&P::isGrounded>("isGrounded")
        .Hidden()
        .Doc("The feet touch ground (written while running).");
    type.Field<&P::StandCheckDistance>("StandCheckDistance")
        .Doc("Radius of the head-room test sphere.");
    type.Field<&P::standMask>("standMask").Doc("Layers that block standing up.");
    type.Field<&P::canStand>("canStand")
        .Hidden()
        .Doc("Nothing blocks the head room (written while running).");
    type.Operation<&P::_setCanMove>("_setCanMove").Doc("Allows or stops movement input.");
    type.Operation<&P::_setCanLook>("_setCanLook").Doc("Allows or stops looking.");
    type.Operation<&P::ToggleCrouch>("ToggleCrouch").Doc("Crouches (true) or stands up (false).");
}

// readInput leaves movement alone while canMove is off, so the last input has to be cleared here
// or it would stay in force. When movement is allowed again, the next readInput fills it.
void PlayerControlerManager::_setCanMove(bool value) {
    canMove = value;
    movement = Vec3(0.f);
}

void PlayerControlerManager::_setCanLook(bool value) {
    canLook = value;
}

// setUpPlayer attaches one of the two movement components, so both are looked up and whichever is
// present gets the call. The flag set here also decides the speed in Update, the jump rule in
// checkGround and the state text.
void PlayerControlerManager::ToggleCrouch(bool crouch) {
    isCrouching = crouch;
    if (auto* mover = GetComponent<FpsCharacterController>()) mover->ToggleCrouch(crouch);
    if (auto* body = GetComponent<FpsRigidbodyController>()) body->ToggleCrouch(crouch);
}

// Can be null: setUpPlayer reports a missing manager but goes on, so callers must test the result
// as readInput does.
InputManager* PlayerControlerManager::inputManager() const {
    return inputManager_.Get();
}

void PlayerControlerManager::Awake() {
    setUpPlayer();
}

// Missing references are reported and setup continues, so later steps test the pointers they use.
// The capsule and head measures are taken before the movement component is attached and before the
// capsule is disabled, so they describe the player standing as the level placed it.
void PlayerControlerManager::setUpPlayer() {
    inputManager_ = Ref<InputManager>(InputManager::instance());
    if (!inputManager_) ConfigError(*this, "inputManager", "no InputManager in the level");
    capsuleCollider = Ref<CapsuleCollider>(GetComponent<CapsuleCollider>());
    if (CapsuleCollider* capsule = capsuleCollider.Get()) {
        originalHeight = capsule->height;
        originalColliderCenter = capsule->center.y;
    } else {
        ConfigError(*this, "capsuleCollider", "the player object has no CapsuleCollider");
    }
    if (SceneObject* head = CameraRoot.Get())
        originalHeadYLocalPos = head->transform().localPosition().y;
    else
        ConfigError(*this, "CameraRoot", "is not set");
    if (!CameraPosition) ConfigError(*this, "CameraPosition", "is not set");
    if (!CameraHolder) ConfigError(*this, "CameraHolder", "is not set");
    if (!GroundCheckPoint) ConfigError(*this, "GroundCheckPoint", "is not set");

    // A mover or body the level already put on the player is taken as it is, so that its
    // settings (slope limit, step offset, mass, drag) stay the designer's.
    SceneObject& self = object();
    // The choice is made once, here; any kind other than CharacterController gets the rigid body.
    // Changing SelectedControler later attaches nothing else in this class.
    if (SelectedControler == ControllerKind::CharacterController) {
        CharacterMover* mover = GetComponent<CharacterMover>();
        cc = Ref<CharacterMover>(mover ? mover : &self.AddComponent<CharacterMover>());
        // The mover takes the capsule's shape and is the player's collider from now on; a
        // second solid capsule in the same place would enter every trigger twice.
        if (CapsuleCollider* capsule = capsuleCollider.Get()) capsule->SetEnabled(false);
        self.AddComponent<FpsCharacterController>();
    } else {
        PhysicsBody* existing = GetComponent<PhysicsBody>();
        PhysicsBody& body = existing ? *existing : self.AddComponent<PhysicsBody>();
        // Applied to a body the level supplied as well: without it, contacts could tip the player
        // over.
        body.SetFreezeRotation(true);
        // Shown between physics steps, so that the camera following the rig moves smoothly when
        // frames and steps differ.
        if (!existing) body.interpolate = true;
        rb = Ref<PhysicsBody>(&body);
        self.AddComponent<FpsRigidbodyController>();
    }
    // Any platform other than PC takes the mobile camera, so a further PlatformKind would land
    // there too.
    if (*SystemPlatformManager::staticSelectedPlatform == PlatformKind::PC)
        self.AddComponent<CameraPcController>();
    else
        self.AddComponent<CameraMobileController>();
    // Set last, because Update does nothing until then and its steps must not run on half a setup.
    setUp_ = true;
}

// The speed line and checkGround run before readInput, so they work with the isRunning and Jumping
// read in the previous frame. updatePlayerState comes last because it sums up what the other steps
// have stored.
void PlayerControlerManager::Update() {
    if (!setUp_) return;
    // Crouching outranks running: with crouchSpeed 2 and runSpeed 6, a crouched player holding run
    // gets 2.
    currentInputSpeed = isCrouching ? crouchSpeed : isRunning ? runSpeed : moveSpeed;
    checkGround();
    readInput();
    checkStand();
    updatePlayerState();
}

// On entry isGrounded still holds the previous frame's result, so the jump branch applies to a
// press made while standing on the ground. In that frame the sphere is not tested.
void PlayerControlerManager::checkGround() {
    if (Jumping && isGrounded && canJump && canMove && !isCrouching) {
        // The jump just pressed leaves the ground this frame, whatever the sphere still touches.
        // Crouched, the press does nothing: counting it as leaving the ground would stand the
        // player up in the air.
        isGrounded = false;
    } else if (SceneObject* point = GroundCheckPoint.Get()) {
        // Trigger volumes are neither ground nor ceiling: a zone the player walks into must not
        // let it jump in mid-air or keep it crouched.
        isGrounded = PhysicsWorld::Of(world()).CheckSphere(
            point->transform().position(), GroundCheckDistance, groundMask, TriggerQuery::Ignore);
    } else {
        // With no check point set the player counts as being in the air.
        isGrounded = false;
    }
    // A landing is the change from false to true: isGrounded false, true, true gives Grounded
    // false, true, false. wasGrounded_ has to be updated after the comparison, or no landing would
    // show.
    Grounded = isGrounded && !wasGrounded_;
    wasGrounded_ = isGrounded;
}

// A permission that is off skips its read and leaves the stored value as it was. Jumping alone
// therefore does not show that a jump is allowed, and checkGround tests canJump beside it.
void PlayerControlerManager::readInput() {
    InputManager* input = inputManager();
    if (!input) return;
    if (canMove) {
        const Vec2 m = input->GetPlayerMovement();
        movement = Vec3(m.x, m.y, 0.f);
        // The dead zone affects this flag alone: an input of (0.03, 0.04) has length 0.05, so
        // isMoving is false while movement still carries the raw values.
        isMoving = glm::length(m) > 0.1f;
    }
    if (canRun) isRunning = input->GetRunButtonHold();
    if (canCrouch) Crouching = input->GetCrouchButton();
    if (canJump) Jumping = input->GetJumpButton();
}

void PlayerControlerManager::checkStand() {
    SceneObject* head = CameraRoot.Get();
    // The sphere is centred on the head node wherever that node currently is. An unset node gives
    // false: when nothing can be tested, the answer is that there is no room to stand.
    canStand = head && !PhysicsWorld::Of(world()).CheckSphere(head->transform().position(),
                                                              StandCheckDistance, standMask,
                                                              TriggerQuery::Ignore);
}

void PlayerControlerManager::SetState(const char* text) {
    // The texts are short constants: assigning one in place allocates nothing.
    if (PlayerState != text) PlayerState = text;
}

// The first match wins, so the order is the priority: the landing frame comes before all else,
// then being in the air. Input alone does not count as walking: pushing against a wall at speed
// 0.5 gives Idle. At speed 3 with both flags set, isCrouching beats isRunning.
void PlayerControlerManager::updatePlayerState() {
    if (Grounded)
        SetState("Grounded");
    else if (!isGrounded)
        SetState("inAir");
    else if (!isMoving || currentMovementSpeed <= 1.f)
        SetState("Idle");
    else if (isCrouching)
        SetState("isCrouching");
    else if (isRunning)
        SetState("isRunning");
    else
        SetState("isWalking");
}

}  // namespace waymark::game
