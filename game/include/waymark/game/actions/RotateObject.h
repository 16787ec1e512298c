#pragma once
// Turns its object every frame about its own axes, rotationAxis x rotationSpeed degrees per second.

#include "waymark/core/Component.h"
#include "waymark/core/Math.h"
#include "waymark/core/Ref.h"

namespace waymark::game {

class RotateObject : public Component {
public:
    void Update() override;

    float rotationSpeed = 30.f;
    Vec3 rotationAxis{0.f, 1.f, 0.f};
};

}  // namespace waymark::game
