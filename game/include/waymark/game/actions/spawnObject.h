#pragma once
// Creates a copy of a template object at a spawn point, under an optional parent.

#include "waymark/core/Component.h"
#include "waymark/core/Ref.h"

namespace waymark::game {

class spawnObject : public Component {
public:
    void _Trigger();

    Ref<SceneObject> ObjectPrefabToSpawn;
    Ref<SceneObject> SpawnTransform;
    Ref<SceneObject> SpawnParentTransform;
};

}  // namespace waymark::game
