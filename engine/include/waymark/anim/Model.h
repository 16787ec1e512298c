#pragma once
// Places a model file in a level: when it awakes it makes one child object per node of the
// model (named after the node), with a Renderer on each mesh node drawing the model's meshes and
// materials. Clip players, state machines and aim constraints on the same object pose those
// nodes; the model then turns its skins into joint matrices for the GPU. Put it in a template
// file to place the same model many times.

#include <vector>

#include "waymark/anim/ModelAsset.h"
#include "waymark/core/Component.h"

namespace waymark {

class Renderer;

class Model : public Component {
public:
    /// The model file ("model").
    ModelAsset* model = nullptr;

    /// The object made for node `index`, or nullptr (out of range, or destroyed since).
    SceneObject* Node(int32_t index) const;
    /// The object made for the first node with that name, or nullptr.
    SceneObject* FindNode(std::string_view name) const;
    bool built() const { return built_; }

    /// Writes the nodes that clips drive from `pose` (as sized for this model).
    void ApplyPose(const Pose& pose);
    /// Recomputes the joint matrices of every skinned renderer from the nodes' placements.
    void UpdateSkins();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Build();
    SceneObject& MakeNode(int32_t index, Transform& parent);

    struct Skinned {
        Ref<Renderer> renderer;
        int32_t skin = -1;
    };
    std::vector<Ref<SceneObject>> nodes_;
    std::vector<Skinned> skinned_;
    bool built_ = false;
};

}  // namespace waymark
