#pragma once
// Moves Target to the first contact point of a collision sensor's last collision.

#include "waymark/core/Component.h"
#include "waymark/core/Ref.h"
#include "waymark/game/interaction/collisionContact.h"

namespace waymark::game {

class SetTransformToCollisionContact : public Component {
public:
    void _Trigger();

    Ref<SceneObject> Target;
    Ref<collisionContact> _collisionContact;
};

}  // namespace waymark::game
