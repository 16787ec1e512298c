#pragma once
// A hinged door leaf turning about its own origin: opens a quarter turn away from where it is
// opened from, closes, and can be locked and unlocked by number. Every frame its rotation eases
// toward the heading its state asks for.

#include "waymark/core/Component.h"
#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Ref.h"
#include "waymark/events/EventList.h"

namespace waymark::game {

class DoorSystem : public Component {
public:
    void Awake() override;
    void Update() override;

    void Open();
    void Close();
    void _ToggleDoor(Vec3 position);
    void _lock(int32_t id) {
        if (id == DoorID) isLocked = true;
    }
    void _Unlock(int32_t id);

    int32_t DoorID = 0;
    bool isLocked = false;
    /// Raised when the door starts to close.
    EventList OnDoorOpen;
    /// Raised when the door starts to open.
    EventList OnDoorClose;
    EventList OnDoorLocked;
    EventList OnDoorUnLocked;
    /// Easing rate per second; 0 never moves.
    float smooth = 0.f;

    float targetAngle() const { return targetAngle_; }
    bool isOpen() const { return isOpen_; }

private:
    bool RequestFromPlayer();
    Ref<SceneObject> playerTransform_;
    ConfigErrorOnce noPlayer_;
    float targetAngle_ = 0.f;
    float closedYaw_ = 0.f;
    bool isOpen_ = false;
};

}  // namespace waymark::game
