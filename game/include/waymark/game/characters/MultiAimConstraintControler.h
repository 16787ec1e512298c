#pragma once
// Fades the aim constraint on its object in and out: SetWeight gives the weight to move toward,
// and every frame the constraint's weight moves by weightSpeed per second of game time. The step
// is not cut at the target, so a target between 0 and 1 can be swung across by one step a frame.

#include "waymark/core/Component.h"

namespace waymark {
class AimConstraint;
}

namespace waymark::game {

class MultiAimConstraintControler : public Component {
public:
    void Awake() override;
    void Update() override;

    /// The weight the constraint moves toward from now on.
    void SetWeight(float weight) { targetWeight = weight; }

    float weightSpeed = 0.f;
    Ref<AimConstraint> constraint;
    float targetWeight = 0.f;
};

}  // namespace waymark::game
