/*
 * Copies and blends poses stored as parallel arrays of positions, rotations and scales.
 */
#include "waymark/anim/Pose.h"

namespace waymark {

void Pose::CopyFrom(const Pose& other) {
    positions.assign(other.positions.begin(), other.positions.end());
    rotations.assign(other.rotations.begin(), other.rotations.end());
    scales.assign(other.scales.begin(), other.scales.end());
}

void Pose::BlendToward(const Pose& other, float t) {
    // Entries beyond the shorter pose stay as they are; t = 0 keeps this pose and t = 1 gives the
    // other.
    const size_t n = std::min(size(), other.size());
    for (size_t i = 0; i < n; ++i) {
        positions[i] = glm::mix(positions[i], other.positions[i], t);
        rotations[i] = math::Slerp(rotations[i], other.rotations[i], t);
        scales[i] = glm::mix(scales[i], other.scales[i], t);
    }
}

}  // namespace waymark
