/*
 * Turns the key frames of a clip into node placements at a given time, and loads clip files that
 * pick one clip out of a model. Sample overwrites only the values its channels cover in a pose the
 * caller has filled, so clips can be sampled one over another. LoadClipFile finds the named clip
 * in the model and returns a copy as an asset of its own.
 */
#include "waymark/anim/AnimationClip.h"

#include <algorithm>

#include "waymark/anim/ModelAsset.h"
#include "waymark/anim/Pose.h"
#include "waymark/core/Log.h"
#include "waymark/level/AssetKinds.h"
#include "waymark/level/DataAsset.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

namespace {

// Cubic Hermite curve for s from 0 to 1. Tangents are per second, so dt scales them to the span.
// With zero tangents, s = 0.5 weighs v0 and v1 by 0.5 each.
Vec4 Hermite(Vec4 v0, Vec4 out0, Vec4 v1, Vec4 in1, float s, float dt) {
    const float s2 = s * s;
    const float s3 = s2 * s;
    return (2.f * s3 - 3.f * s2 + 1.f) * v0 + (s3 - 2.f * s2 + s) * dt * out0 +
           (-2.f * s3 + 3.f * s2) * v1 + (s3 - s2) * dt * in1;
}

// The channel's value at `t`, as stored (quaternions as x, y, z, w).
Vec4 SampleChannel(const AnimationChannel& ch, float t, bool rotation) {
    // There must be at least one key, and one value per key, or three for a cubic channel; nothing
    // here checks it.
    const auto& times = ch.times;
    const bool cubic = ch.interpolation == Interpolation::CubicSpline;
    // A cubic key holds an in-tangent, a value and an out-tangent, so key 2 uses slots 6, 7 and 8
    // and its value is at 7.
    auto value = [&](size_t k) { return cubic ? ch.values[3 * k + 1] : ch.values[k]; };
    if (t <= times.front()) return value(0);
    if (t >= times.back()) return value(times.size() - 1);
    // Times at or outside the ends have returned already, so a later key exists and b is at least
    // 1. Keys at 0, 1 and 3 with t = 1 give b = 2, a = 1 and s = 0.
    const size_t b =
        static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    const size_t a = b - 1;
    const float dt = times[b] - times[a];
    if (ch.interpolation == Interpolation::Step || !(dt > 0.f)) return value(a);
    const float s = (t - times[a]) / dt;
    if (cubic) return Hermite(value(a), ch.values[3 * a + 2], value(b), ch.values[3 * b], s, dt);
    if (rotation) {
        const Vec4 qa = value(a), qb = value(b);
        // Quat takes w first, while the stored order is x, y, z, w.
        const Quat r = math::Slerp(Quat(qa.w, qa.x, qa.y, qa.z), Quat(qb.w, qb.x, qb.y, qb.z), s);
        return Vec4(r.x, r.y, r.z, r.w);
    }
    return glm::mix(value(a), value(b), s);
}

}  // namespace

void AnimationClip::Sample(float time, Pose& pose) const {
    for (const AnimationChannel& ch : channels) {
        // Channels for nodes the pose does not have are passed over.
        if (ch.node < 0 || static_cast<size_t>(ch.node) >= pose.size()) continue;
        const size_t n = static_cast<size_t>(ch.node);
        const Vec4 v = SampleChannel(ch, time, ch.path == ChannelPath::Rotation);
        switch (ch.path) {
            case ChannelPath::Translation:
                pose.positions[n] = Vec3(v);
                break;
            case ChannelPath::Rotation: {
                Quat q(v.w, v.x, v.y, v.z);
                // Cubic blending does not keep a quaternion at unit length, so it is normalized
                // here; one close to zero has no direction and becomes the identity.
                const float len = glm::length(q);
                pose.rotations[n] = len > 1e-6f ? q / len : math::Identity();
                break;
            }
            case ChannelPath::Scale:
                pose.scales[n] = Vec3(v);
                break;
        }
    }
}

namespace {

// A clip file names one clip of a model, so that level data can refer to it as an asset.
struct ClipFile {
    ModelAsset* model = nullptr;
    std::string clip;
};

WAYMARK_STRUCT(ClipFile, "AnimationClip") {
    type.File("animation clip files, `*.clip.json`");
    type.Field<&ClipFile::model>("model").Doc("The model file (.glb or .gltf) holding the clip.");
    type.Field<&ClipFile::clip>("clip").NonEmpty().Doc("The name of the clip in the model.");
}

std::unique_ptr<Asset> LoadClipFile(const nlohmann::json& doc, AssetLoadContext& ctx) {
    ClipFile file;
    if (!ReadDataAsset(StructOf<ClipFile>(), doc, &file, ctx)) return nullptr;
    bool ok = true;
    // Both keys are looked at before returning, so a file lacking both gets two errors.
    for (const char* key : {"model", "clip"})
        if (!doc.contains(key)) {
            ctx.Error(Concat("/", key), Concat("missing key \"", key, "\""));
            ok = false;
        }
    if (!ok) return nullptr;
    if (!file.model) {
        ctx.Error("/model", "expected the path of a model file, got none");
        return nullptr;
    }
    const AnimationClip* clip = file.model->FindClip(file.clip);
    if (!clip) {
        std::vector<std::string> names;
        for (const auto& c : file.model->clips)
            names.push_back(c->name());
        std::string msg =
            Concat("model \"", file.model->path(), "\" has no clip \"", file.clip, "\"");
        const std::string near = TypeRegistry::Nearest(file.clip, names);
        if (!near.empty()) msg += Concat("; did you mean \"", near, "\"?");
        ctx.Error("/clip", msg);
        return nullptr;
    }
    // The model keeps its own clip, and the copy belongs to the caller.
    auto copy = std::make_unique<AnimationClip>(*clip);
    copy->SetName(clip->name());
    return copy;
}

nlohmann::json ClipSchema() {
    nlohmann::json s = FileSchemaOf<ClipFile>("Waymark animation clip files");
    s["required"] = {"model", "clip"};
    return s;
}

}  // namespace

WAYMARK_ASSET_KIND("animation clip", {".clip.json"}, &LoadClipFile, nullptr, &ClipSchema);

}  // namespace waymark
