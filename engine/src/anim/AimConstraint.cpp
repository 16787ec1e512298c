/*
 * Turns a chain of bones so that the last one points at the average position of some targets, on
 * top of whatever pose the bones already have. Start looks up the named bones and sizes the
 * per-bone arrays, which share the chain's indices; until that has worked, Apply does nothing.
 * Apply then makes three passes: it undoes its own last write and notes the pose, turns the bones
 * from the root down, and mixes the result in by weight. A lint check compares the same bone names
 * with the model asset in level data.
 */
#include "waymark/anim/AimConstraint.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "waymark/anim/AnimationSystem.h"
#include "waymark/anim/Model.h"
#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Log.h"
#include "waymark/level/AssetStore.h"
#include "waymark/level/LintView.h"

namespace waymark {

void AimConstraint::SetWeight(float w) {
    // NaN counts as 0, which leaves the animated pose alone.
    weight_ = math::Clamp01(std::isnan(w) ? 0.f : w);
}

void AimConstraint::Start() {
    // The registered field is bound to the member and not to this setter, so a loaded value is
    // brought into range here.
    SetWeight(weight_);
    // Set before the lookups, so it tells only that Start ran; a missing bone shows as an empty
    // chain, which Apply tests as well.
    resolved_ = true;
    Model* model = GetComponent<Model>();
    if (!model) model = object().GetComponentInParent<Model>();
    if (!model || !model->built()) {
        ConfigError(*this, "bones", "no Model with a model file on this object or above it");
        return;
    }
    chain_.clear();
    for (const std::string& name : bones) {
        SceneObject* bone = model->FindNode(name);
        if (!bone) {
            std::vector<std::string> names;
            for (const auto& n : model->model->nodes)
                names.push_back(n.name);
            const std::string near = TypeRegistry::Nearest(name, names);
            ConfigError(*this, "bones",
                        Concat("the model has no bone \"", name, "\"",
                               near.empty() ? "" : Concat("; did you mean \"", near, "\"?")));
            // One missing name drops the whole chain, since Apply takes the last entry as the
            // aiming bone and works out each share from the chain's length.
            chain_.clear();
            return;
        }
        chain_.emplace_back(bone);
    }
    // These three must stay as long as the chain. With every wrote_ entry false, the first Apply
    // has nothing to undo.
    animated_.assign(chain_.size(), math::Identity());
    aimed_.assign(chain_.size(), math::Identity());
    wrote_.assign(chain_.size(), false);
}

void AimConstraint::OnEnable() {
    world().EnsureSystem<AnimationSystem>().Add(*this);
}

void AimConstraint::OnDisable() {
    if (auto* s = world().GetSystem<AnimationSystem>()) s->Remove(*this);
}

void AimConstraint::Apply() {
    if (!resolved_ || chain_.empty()) return;
    const size_t n = chain_.size();
    // A bone that no clip drives still holds last frame's aimed rotation: take it back to the
    // pose it had before the constraint, so turns do not pile up from frame to frame.
    for (size_t i = 0; i < n; ++i)
        if (SceneObject* bone = chain_[i].Get()) {
            Transform& t = bone->transform();
            // The exact comparison works because aimed_ was read back from the transform. A bone
            // that has been given another rotation since no longer matches, and that rotation is
            // taken as the new animated pose.
            if (wrote_[i] && t.localRotation() == aimed_[i]) t.SetLocalRotation(animated_[i]);
            animated_[i] = t.localRotation();
            wrote_[i] = false;
        }
    const float w = math::Clamp01(weight_);
    SceneObject* tip = chain_.back().Get();
    // Leaving only after the restoring pass gives the bones their animated pose back when the
    // weight drops to 0.
    if (w <= 0.f || !tip) return;
    Vec3 target(0.f);
    int count = 0;
    for (const auto& t : targets)
        if (SceneObject* o = t.Get()) {
            // Targets that no longer resolve are left out of both sum and count, so the average
            // covers just the ones found.
            target += o->transform().position();
            ++count;
        }
    const float axisLen = glm::length(aimAxis);
    if (count == 0 || axisLen < 1e-6f) return;
    target /= static_cast<float>(count);
    // Each bone, root first, turns by its share of what is left, so the chain bends evenly and
    // the tip ends on the target; the weight then mixes each bone between its animated and its
    // aimed rotation.
    for (size_t i = 0; i < n; ++i) {
        SceneObject* bone = chain_[i].Get();
        if (!bone) continue;
        // Read again for each bone, because turning a bone nearer the root has already moved and
        // turned the tip.
        const Vec3 from = tip->transform().TransformDirection(aimAxis / axisLen);
        const Vec3 to = target - tip->transform().position();
        // With the target at the tip there is no direction to normalize. The remaining bones keep
        // their rotation and still go through the last pass.
        if (glm::length(to) < 1e-5f) break;
        Quat turn = glm::rotation(glm::normalize(from), glm::normalize(to));
        const float angle = math::Angle(math::Identity(), turn);
        if (angle > maxAngle && angle > 0.f)
            turn = math::Slerp(math::Identity(), turn, maxAngle / angle);
        // With three bones the shares are 1/3, 1/2 and 1. If 60 degrees are left and the tip's own
        // movement is ignored, each bone turns by 20.
        turn = math::Slerp(math::Identity(), turn, 1.f / static_cast<float>(n - i));
        Transform& t = bone->transform();
        t.SetRotation(turn * t.rotation());
    }
    for (size_t i = 0; i < n; ++i)
        if (SceneObject* bone = chain_[i].Get()) {
            Transform& t = bone->transform();
            // Mixed in local space, where animated_ was stored, so that a parent's change is not
            // counted again in its children.
            if (w < 1.f) t.SetLocalRotation(math::Slerp(animated_[i], t.localRotation(), w));
            aimed_[i] = t.localRotation();
            wrote_[i] = true;
        }
}

namespace {

// The bones must be nodes of the model of the Model on the object or above it, which is where
// the constraint looks for them when it starts.
void CheckBones(LintView& v) {
    int holder = v.object();
    std::optional<LintView> model;
    // Climbs to the nearest object with a Model; a negative index ends the walk.
    while (holder >= 0 && !(model = v.Partner(holder, TypeOf<Model>())))
        holder = v.Parent(holder);
    if (!model) return v.Warn("bones", "needs a Model on its own object or above it");
    const auto* asset = dynamic_cast<const ModelAsset*>(
        v.assets().Find(ModelAsset::kAssetKind, model->AssetPath("model")));
    // Without a loaded asset there are no names to compare, so nothing is reported.
    if (!asset) return;
    std::vector<std::string> names;
    for (const auto& n : asset->nodes)
        names.push_back(n.name);
    const std::vector<std::string> bones = v.StringList("bones");
    for (size_t i = 0; i < bones.size(); ++i) {
        if (asset->FindNode(bones[i]) >= 0) continue;
        const std::string near = TypeRegistry::Nearest(bones[i], names);
        v.Warn(Concat("bones/", i),
               Concat("the model has no bone \"", bones[i], "\"",
                      near.empty() ? "" : Concat("; did you mean \"", near, "\"?")));
    }
}

}  // namespace

WAYMARK_COMPONENT(AimConstraint, "AimConstraint") {
    type.Lint(&CheckBones);
    type.Summary(
        "Turns a chain of bones of the object's model toward target objects after the animation "
        "pose, by a weight from 0 to 1.");
    type.Field<&AimConstraint::bones>("bones").Doc(
        "Names of the model's bones that turn, root of the chain first, the aiming bone last.");
    type.Field<&AimConstraint::targets>("targets").Doc("Objects aimed at; several are averaged.");
    type.Field<&AimConstraint::aimAxis>("aimAxis").Doc(
        "Axis of the last bone, in its own space, that points at the target.");
    type.Field<&AimConstraint::maxAngle>("maxAngle")
        .Doc("Largest turn in degrees away from the animated pose.");
    type.Field<&AimConstraint::weight_>("weight").Doc(
        "0 leaves the animated pose alone, 1 aims fully; clamped to [0, 1].");
}

}  // namespace waymark
