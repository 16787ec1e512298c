#include "waymark/game/actions/spawnObject.h"

#include "waymark/core/ComponentHelpers.h"

namespace waymark::game {

void spawnObject::_Trigger() {
    if (!ObjectPrefabToSpawn) return ConfigError(*this, "ObjectPrefabToSpawn", "is not set");
    if (!SpawnTransform) return ConfigError(*this, "SpawnTransform", "is not set");
    // A copy put inside its own template is copied along with it next time: every copy would
    // hold all the earlier ones, doubling the objects with each spawn.
    if (SpawnParentTransform &&
        SpawnParentTransform->transform().IsChildOf(ObjectPrefabToSpawn->transform()))
        return ConfigError(*this, "SpawnParentTransform",
                           "is inside ObjectPrefabToSpawn: each copy would hold every earlier one");
    const Transform& at = SpawnTransform->transform();
    SceneObject& copy = world().Instantiate(*ObjectPrefabToSpawn, at.position(), at.rotation());
    // A fresh copy is never an ancestor of an existing object, but the parent goes through the
    // same check as every parent change that level data makes.
    if (SpawnParentTransform)
        SetParentOrReport(*this, "SpawnParentTransform", copy.transform(),
                          &SpawnParentTransform->transform());
}

WAYMARK_COMPONENT(spawnObject, "spawnObject") {
    type.Summary("Creates a copy of a template object at a spawn point, under an optional parent.");
    type.Field<&spawnObject::ObjectPrefabToSpawn>("ObjectPrefabToSpawn")
        .Required()
        .Doc("The template object that is copied.");
    type.Field<&spawnObject::SpawnTransform>("SpawnTransform")
        .Required()
        .Doc("World position and rotation of the copy.");
    type.Field<&spawnObject::SpawnParentTransform>("SpawnParentTransform")
        .Doc("Parent of the copy; none places it at the top level.");
    type.Operation<&spawnObject::_Trigger>("_Trigger").Doc("Creates one copy.");
}

}  // namespace waymark::game
