/*
 * Swings a door leaf by easing its yaw toward a target angle. Open and Close pass through
 * RequestFromPlayer to _ToggleDoor, which flips isOpen_ and sets targetAngle_; Update does the
 * turning, frame by frame. The player and the closed yaw are taken once in Awake, so the leaf must
 * stand closed when the level starts.
 */
#include "waymark/game/interaction/DoorSystem.h"

#include "waymark/core/ComponentHelpers.h"

namespace waymark::game {

void DoorSystem::Awake() {
    for (const auto& o : world().objects()) {
        if (o->CompareTag("Player") && o->activeInHierarchy() && !o->destroyPending()) {
            playerTransform_ = o.get();
            break;
        }
    }
    if (!playerTransform_)
        noPlayer_.Report(*this, "playerTransform", "no object tagged \"Player\"");
    closedYaw_ = transform().eulerAngles().y;
}

// True means a player was found and the request passed on, not that the door moved: a locked door
// also gives true.
bool DoorSystem::RequestFromPlayer() {
    SceneObject* player = playerTransform_.Get();
    if (!player) {
        // Once, with the line at start: a door used again and again writes no more.
        noPlayer_.Report(*this, "playerTransform", "no object tagged \"Player\"");
        return false;
    }
    _ToggleDoor(player->transform().position());
    return true;
}

void DoorSystem::Open() {
    if (!isOpen_) RequestFromPlayer();
}

void DoorSystem::Close() {
    if (isOpen_) RequestFromPlayer();
}

void DoorSystem::_ToggleDoor(Vec3 position) {
    // The lock holds a door open as well as shut. Update does not look at it, so a swing already
    // begun runs on to its end.
    if (isLocked) {
        OnDoorLocked.Raise();
        return;
    }
    bool wasOpen = isOpen_;
    isOpen_ = !isOpen_;
    if (wasOpen) {
        targetAngle_ = 0.f;
        OnDoorOpen.Raise();
    } else {
        // Only the sign matters. For a leaf at the origin facing +z, a player at z = 2 gives a
        // target of 90 and one at z = -2 gives -90; a player exactly in the leaf's plane counts as
        // in front.
        float side = glm::dot(position - transform().position(), transform().forward());
        targetAngle_ = side >= 0.f ? 90.f : -90.f;
        OnDoorClose.Raise();
    }
}

void DoorSystem::_Unlock(int32_t id) {
    if (id != DoorID) return;
    OnDoorUnLocked.Raise();
    isLocked = false;
}

void DoorSystem::Update() {
    Quat target = math::AngleAxis(closedYaw_ + targetAngle_, math::kUp);
    // With smooth 5 and a frame of 0.02 s, t is 0.1, a tenth of the remaining gap. The clamp keeps
    // a long frame from overshooting.
    float t = math::Clamp01(smooth * time().deltaTime);
    transform().SetRotation(math::Lerp(transform().rotation(), target, t));
}

WAYMARK_COMPONENT(DoorSystem, "DoorSystem") {
    using D = DoorSystem;
    type.Summary(
        "A hinged door leaf turning about its origin: Open swings it a quarter turn away from "
        "the player, Close brings it back; locked and unlocked by number.");
    type.Field<&D::DoorID>("DoorID").Doc("The door's number for _lock and _Unlock.");
    type.Field<&D::isLocked>("isLocked").Doc("A locked door refuses to move.");
    type.Field<&D::OnDoorOpen>("OnDoorOpen")
        .Doc("Raised when the door starts to CLOSE (kept so for existing levels).");
    type.Field<&D::OnDoorClose>("OnDoorClose")
        .Doc("Raised when the door starts to OPEN (kept so for existing levels).");
    type.Field<&D::OnDoorLocked>("OnDoorLocked")
        .Doc("Raised when an open or close request meets a locked door.");
    type.Field<&D::OnDoorUnLocked>("OnDoorUnLocked").Doc("Raised when a matching _Unlock arrives.");
    type.Field<&D::smooth>("smooth").Doc(
        "Easing rate per second; each frame closes smooth x frame time of the gap.");
    type.Operation<&D::Open>("Open").Doc("Opens away from the player's side.");
    type.Operation<&D::Close>("Close").Doc("Closes the door.");
    type.Operation<&D::_lock>("_lock").Doc("Locks the door when the number is its DoorID.");
    type.Operation<&D::_Unlock>("_Unlock").Doc(
        "Raises OnDoorUnLocked and unlocks when the number is its DoorID.");
}

}  // namespace waymark::game
