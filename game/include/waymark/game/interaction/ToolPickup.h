#pragma once
// Carries one tool (an object tagged "Tool" with a PhysicsBody) that keeps colliding while
// carried: every physics step its body is given a velocity toward PickupPoint that grows with
// the square of the distance. The tool is chosen from the last shot or tap hit.

#include "waymark/core/Component.h"
#include "waymark/core/Ref.h"
#include "waymark/events/EventList.h"

namespace waymark::game {

class ToolPickup : public Component {
public:
    void Update() override;
    void FixedUpdate() override;

    void _Toggle();
    void DropItem();
    void _UseTool() {
        if (hasTool) OnUse.Raise();
    }

    Ref<SceneObject> PickupPoint;
    float SpringForce = 0.f;
    EventList OnPickUp;
    EventList OnDrop;
    EventList OnUse;

    SceneObject* heldTool() const { return heldTool_.Get(); }
    bool hasTool = false;

private:
    void pickTool(SceneObject& tool);
    Ref<SceneObject> heldTool_;
};

}  // namespace waymark::game
