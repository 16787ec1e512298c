#pragma once
// Focus follows where the player looks: every frame a ray from `shootPoint` along its forward
// direction moves the focus between interactable objects.

#include "waymark/core/Component.h"
#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/LayerMask.h"
#include "waymark/game/interaction/FocusTracker.h"
#include "waymark/physics/RayHit.h"

namespace waymark::game {

class RaycastLookIntracter : public Component {
public:
    void Update() override;

    /// Length of the ray in world units.
    float RayRadius = 0.f;
    LayerMask Mask;
    Ref<SceneObject> shootPoint;
    RayHit HitInfo;
    FocusTracker focus;

private:
    ConfigErrorOnce noShootPoint_;
};

}  // namespace waymark::game
