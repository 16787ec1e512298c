#pragma once
// Turns a chain of bones of the object's model toward target objects, after the animation pose,
// with a weight in [0, 1]: 0 leaves the pose alone, 1 aims fully. Each bone of the chain takes an
// equal share of the turn, so a neck and a head bend together. The weight is clamped on every
// assignment.

#include <string>
#include <vector>

#include "waymark/core/Component.h"

namespace waymark {

class Model;

class AimConstraint : public Component {
public:
    /// Names of the model's bones that turn, from the root of the chain to its tip ("bones").
    std::vector<std::string> bones;
    /// Objects aimed at; several are averaged ("targets").
    std::vector<Ref<SceneObject>> targets;
    /// The bone's axis that points at the target, in the tip bone's own space ("aimAxis").
    Vec3 aimAxis{0.f, 0.f, 1.f};
    /// Largest turn in degrees from the animated pose ("maxAngle").
    float maxAngle = 180.f;

    float weight() const { return weight_; }
    /// Sets the weight, clamped to [0, 1].
    void SetWeight(float w);

    /// Applies the constraint to the current pose of the bones.
    void Apply();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The weight as level data gives it ("weight"); code sets it through SetWeight, which
    /// clamps it, and the constraint clamps it again before use.
    float weight_ = 1.f;

private:
    std::vector<Ref<SceneObject>> chain_;
    std::vector<Quat> animated_;  // each bone's rotation before the constraint, this frame
    std::vector<Quat> aimed_;     // and the one the constraint left it with
    std::vector<bool> wrote_;
    bool resolved_ = false;
};

}  // namespace waymark
