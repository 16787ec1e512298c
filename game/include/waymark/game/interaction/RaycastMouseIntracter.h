#pragma once
// Focus follows the pointer: every frame a ray from the main camera through the mouse pointer
// (10 units long) moves the focus between interactable objects.

#include "waymark/core/Component.h"
#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/LayerMask.h"
#include "waymark/game/interaction/FocusTracker.h"
#include "waymark/physics/RayHit.h"

namespace waymark::game {

class RaycastMouseIntracter : public Component {
public:
    static constexpr float kRayLength = 10.f;

    void Update() override;

    LayerMask mask;
    RayHit hitInfo;
    FocusTracker focus;

private:
    ConfigErrorOnce noCamera_;
};

}  // namespace waymark::game
