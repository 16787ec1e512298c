#pragma once
// Tells whether its object is in the player's view: rendered by some camera, and the first
// collider on the ray from the main camera toward the object (on `layerMask`) is the object's
// own. Raises OnSight and OutSight when that changes.

#include "waymark/core/Component.h"
#include "waymark/core/LayerMask.h"
#include "waymark/events/EventList.h"
#include "waymark/render/VisibilityListener.h"

namespace waymark {
class Camera;
}

namespace waymark::game {

class OnSightChecker : public Component, public VisibilityListener {
public:
    void Awake() override;
    void Update() override;
    void OnBecameVisible() override { isVisible = true; }
    void OnBecameInvisible() override;

    LayerMask layerMask;
    EventList OnSight;
    EventList OutSight;
    bool isVisible = false;
    bool isOnSight = false;

private:
    Ref<Camera> mainCamera_;
};

}  // namespace waymark::game
