/*
 * Copies world position or rotation from one object to another once per call; nothing follows the
 * source afterwards. _Trigger works on the two objects set in the level, while the SetCustom
 * operations change this component's own object and ignore Target and TransformTo.
 */
#include "waymark/game/actions/SetTransform.h"

#include "waymark/core/ComponentHelpers.h"

namespace waymark::game {

void SetTransform::_Trigger() {
    if (!Target) return ConfigError(*this, "Target", "is not set");
    if (!TransformTo) return ConfigError(*this, "TransformTo", "is not set");
    Target->transform().SetPosition(TransformTo->transform().position());
}

void SetTransform::SetCustomPosition(SceneObject* object) {
    if (!object) return ConfigError(*this, "SetCustomPosition", "no object given");
    // The position is copied in world space, so the two objects may have different parents.
    transform().SetPosition(object->transform().position());
}

void SetTransform::SetCustomRotation(SceneObject* object) {
    if (!object) return ConfigError(*this, "SetCustomRotation", "no object given");
    // Position stays as it was; matching both needs a call to SetCustomPosition as well.
    transform().SetRotation(object->transform().rotation());
}

WAYMARK_COMPONENT(SetTransform, "SetTransform") {
    type.Summary("Moves Target to TransformTo's position, or this object to a given object.");
    type.Field<&SetTransform::Target>("Target").Required().Doc("The object _Trigger moves.");
    type.Field<&SetTransform::TransformTo>("TransformTo")
        .Required()
        .Doc("Where _Trigger moves it.");
    type.Operation<&SetTransform::_Trigger>("_Trigger")
        .Doc("Moves Target to TransformTo's world position; rotation unchanged.");
    type.Operation<&SetTransform::SetCustomPosition>("SetCustomPosition")
        .Doc("Moves this component's own object to the given object's position.");
    type.Operation<&SetTransform::SetCustomRotation>("SetCustomRotation")
        .Doc("Turns this component's own object to the given object's rotation.");
}

}  // namespace waymark::game
