/*
 * Does for the mouse pointer what RaycastLookIntracter does for a view direction: each frame it
 * turns the pointer position into a ray from the main camera and passes the object hit to the
 * FocusTracker.
 */
#include "waymark/game/interaction/RaycastMouseIntracter.h"

#include "waymark/game/interaction/IntractableObject.h"
#include "waymark/input/InputSystem.h"
#include "waymark/physics/PhysicsWorld.h"
#include "waymark/render/Camera.h"

namespace waymark::game {

void RaycastMouseIntracter::Update() {
    // Looked up every frame, so a change of main camera is followed.
    Camera* camera = Camera::main(world());
    if (!camera) {
        noCamera_.Report(*this, "mainCamera", "no main camera in the scene");
        focus.clearFocus();
        return;
    }
    noCamera_.Reset();
    const InputSystem& input = world().EnsureSystem<InputSystem>();
    Ray ray = camera->ScreenPointToRay(input.mousePosition());
    IntractableObject* resting = nullptr;
    if (PhysicsWorld::Of(world()).Raycast(ray, hitInfo, kRayLength, mask)) {
        // A hit on something without an IntractableObject leaves resting null, so Track lets any
        // focus go.
        if (SceneObject* hit = hitInfo.object()) resting = hit->GetComponent<IntractableObject>();
    }
    focus.Track(resting);
}

WAYMARK_COMPONENT(RaycastMouseIntracter, "RaycastMouseIntracter") {
    type.Summary(
        "Focus follows the pointer: a ray from the main camera through the mouse pointer, 10 "
        "units long, every frame.");
    type.Field<&RaycastMouseIntracter::mask>("mask").Doc("Layers the ray can hit.");
}

}  // namespace waymark::game
