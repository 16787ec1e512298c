#pragma once
// A carryable object: names its hold point and asks the scene's PickupManager to take it.

#include "waymark/core/Component.h"
#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Math.h"
#include "waymark/core/Ref.h"
#include "waymark/events/EventList.h"

namespace waymark::game {

class PickupManager;

class PickableObject : public Component {
public:
    void Awake() override;

    void _PickThisObject();
    void DropObj() { OnDropThisObject.Raise(); }

    Ref<SceneObject> PickTransform;
    /// The object's own local scale when the level started.
    Vec3 originalScale{1.f};
    EventList OnPickThisObject;
    EventList OnDropThisObject;

private:
    Ref<PickupManager> pickupManager_;
    ConfigErrorOnce noManager_;
};

}  // namespace waymark::game
