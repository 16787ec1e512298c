#pragma once
// Stands Target on the last shot or tap hit, its up along the surface normal.

#include "waymark/core/Component.h"
#include "waymark/core/Ref.h"

namespace waymark::game {

class SetTransformToRayContact : public Component {
public:
    void _Trigger();

    Ref<SceneObject> Target;
};

}  // namespace waymark::game
