#pragma once
// Moves Target onto TransformTo's position, or this object onto a given object's placement.

#include "waymark/core/Component.h"
#include "waymark/core/Ref.h"

namespace waymark::game {

class SetTransform : public Component {
public:
    void _Trigger();
    void SetCustomPosition(SceneObject* object);
    void SetCustomRotation(SceneObject* object);

    Ref<SceneObject> Target;
    Ref<SceneObject> TransformTo;
};

}  // namespace waymark::game
