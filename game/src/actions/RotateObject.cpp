/*
 * Adds a small turn to the object's local rotation on each update.
 */
#include "waymark/game/actions/RotateObject.h"

namespace waymark::game {

void RotateObject::Update() {
    // Frame time keeps the rate independent of frame rate: axis (0, 2, 0), speed 45 and 0.02 s
    // give 1.8 degrees about y.
    Vec3 angles = rotationAxis * rotationSpeed * time().deltaTime;
    transform().SetLocalRotation(transform().localRotation() * math::Euler(angles));
}

WAYMARK_COMPONENT(RotateObject, "RotateObject") {
    type.Summary("Turns its object every frame about its own axes.");
    type.Field<&RotateObject::rotationSpeed>("rotationSpeed")
        .Doc("Degrees per second, multiplied with rotationAxis.");
    type.Field<&RotateObject::rotationAxis>("rotationAxis")
        .Doc("Axis in the object's own axes; its length scales the speed.");
}

}  // namespace waymark::game
