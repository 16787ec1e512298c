#pragma once
// The local placement of every node of a model at one moment: what a clip sample writes and what
// blending mixes. Sized once per player, so sampling and blending allocate nothing.

#include <vector>

#include "waymark/core/Math.h"

namespace waymark {

struct Pose {
    std::vector<Vec3> positions;
    std::vector<Quat> rotations;
    std::vector<Vec3> scales;

    size_t size() const { return positions.size(); }
    /// Copies `other` into this pose (same size: no allocation once sized).
    void CopyFrom(const Pose& other);
    /// Moves this pose toward `other` by `t` in [0, 1]: positions and scales linearly, rotations
    /// along the shorter arc.
    void BlendToward(const Pose& other, float t);
};

}  // namespace waymark
