#pragma once
// Turns its object every frame so its forward points at a target, its up close to world up.

#include "waymark/core/Component.h"
#include "waymark/core/Ref.h"

namespace waymark::game {

class lookAt : public Component {
public:
    void Update() override;

    Ref<SceneObject> targetToLookAt;
};

}  // namespace waymark::game
