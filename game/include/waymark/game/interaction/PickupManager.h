#pragma once
// Carries one object at a time: attaches it to its hold point, switches its collider off and
// makes its body kinematic; drops it where it is held, or removes it.

#include "waymark/core/Component.h"
#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Ref.h"
#include "waymark/events/EventList.h"

namespace waymark::game {

class PickableObject;

class PickupManager : public Component {
public:
    void Awake() override { registered.Register(*this); }
    void OnDestroy() override { registered.Unregister(*this); }

    /// The scene's manager: the first one created wins.
    static inline FirstRegistered<PickupManager> registered;

    /// Puts `object` in the hand at `holdPoint`; false (nothing changed, an error written when
    /// the hold point is the object or one of its children) when it cannot.
    bool PickUp(PickableObject& object, SceneObject* holdPoint);
    void Drop();
    void RemoveObject();

    EventList OnPickAnyObj;
    EventList OnDropAnyObj;

    PickableObject* heldObject() const;
    bool isHolding() const { return isHolding_; }

private:
    Ref<PickableObject> heldObject_;
    bool isHolding_ = false;
};

}  // namespace waymark::game
