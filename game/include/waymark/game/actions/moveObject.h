#pragma once
// Moves its object along its own axes every frame while canMove.

#include "waymark/core/Component.h"
#include "waymark/core/Math.h"
#include "waymark/core/Ref.h"

namespace waymark::game {

class moveObject : public Component {
public:
    void Update() override;

    void _StartMovement() { canMove = true; }
    void _StopMovement() { canMove = false; }

    Vec3 Direction{0.f};
    float speed = 0.f;
    bool canMove = false;
};

}  // namespace waymark::game
