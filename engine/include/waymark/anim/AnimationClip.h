#pragma once
// One animation of a model: channels that drive a node's translation, rotation or scale over
// time, sampled linearly, in steps or along cubic splines. Clips come with their model file; a
// clip file (`*.clip.json`) names one so that event lists can pass it as an argument:
//
//     {"model": "models/Humanoid.glb", "clip": "talk"}

#include <cstdint>
#include <string>
#include <vector>

#include "waymark/core/Asset.h"
#include "waymark/core/Math.h"
#include "waymark/reflect/Arg.h"

namespace waymark {

class ModelAsset;
struct Pose;

enum class ChannelPath : uint8_t { Translation, Rotation, Scale };
enum class Interpolation : uint8_t { Linear, Step, CubicSpline };

struct AnimationChannel {
    /// Node of the model the channel drives.
    int32_t node = 0;
    ChannelPath path = ChannelPath::Translation;
    Interpolation interpolation = Interpolation::Linear;
    /// Key times in seconds, never decreasing.
    std::vector<float> times;
    /// One value per key (x, y, z for translation and scale; a quaternion's x, y, z, w for
    /// rotation); three per key for cubic splines: in tangent, value, out tangent.
    std::vector<Vec4> values;
};

class AnimationClip : public Asset {
public:
    static constexpr const char* kAssetKind = "animation clip";
    static constexpr ArgKind kArgKind = ArgKind::AnimationClip;

    std::vector<AnimationChannel> channels;
    /// Time of the last key over all channels.
    float duration = 0.f;
    /// The model whose nodes the channels drive.
    const ModelAsset* model = nullptr;

    /// Writes the clip's values at `time` (clamped to the keys) into the nodes it drives.
    void Sample(float time, Pose& pose) const;
};

}  // namespace waymark
