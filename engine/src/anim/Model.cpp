/*
 * Builds child objects from a model's node tree, gives them renderers, and keeps the joint
 * matrices of the skinned ones up to date. Awake calls Build, which fills nodes_ by node index and
 * skinned_ with the renderers that have a skin; the pose and skin methods rely on both. ApplyPose
 * writes local placements and UpdateSkins reads world placements, so the skins follow a pose only
 * when UpdateSkins runs after it. Build and OnEnable add the model to the world's AnimationSystem
 * only if it has skinned renderers, and OnDisable takes it out.
 */
#include "waymark/anim/Model.h"

#include <algorithm>
#include <cstring>

#include "waymark/anim/AnimationSystem.h"
#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Log.h"
#include "waymark/render/Material.h"
#include "waymark/render/Mesh.h"
#include "waymark/render/Renderer.h"

namespace waymark {

namespace {

// A child of `parent` with that name, so that a copied model finds the nodes it was copied with
// instead of making a second set.
SceneObject* ChildNamed(Transform& parent, const std::string& name) {
    for (size_t i = 0; i < parent.childCount(); ++i) {
        SceneObject& c = parent.GetChild(i)->object();
        // An object waiting to be destroyed is passed over, or nodes_ would refer to something
        // about to vanish.
        if (c.name() == name && !c.destroyPending()) return &c;
    }
    return nullptr;
}

}  // namespace

SceneObject* Model::Node(int32_t index) const {
    // The range test also covers -1, which ModelAsset::FindNode returns for an unknown name, so
    // FindNode below gives null for it.
    if (index < 0 || static_cast<size_t>(index) >= nodes_.size()) return nullptr;
    return nodes_[static_cast<size_t>(index)].Get();
}

SceneObject* Model::FindNode(std::string_view name) const {
    return model ? Node(model->FindNode(name)) : nullptr;
}

void Model::Awake() {
    if (!model) {
        ConfigError(*this, "model", "is not set");
        return;
    }
    Build();
}

// Finds or creates the object for one node, sets up its renderers and then recurses into its
// children. Build must have sized nodes_ before.
SceneObject& Model::MakeNode(int32_t index, Transform& parent) {
    const ModelNode& n = model->nodes[static_cast<size_t>(index)];
    SceneObject* o = ChildNamed(parent, n.name);
    if (!o) {
        // Layer and placement are set only on a new object; one that was found keeps its own.
        o = &world().CreateObject(n.name, &object().scene(), &parent);
        o->SetLayer(object().layer());
        o->transform().SetLocalPositionAndRotation(n.position, n.rotation);
        o->transform().SetLocalScale(n.scale);
    }
    nodes_[static_cast<size_t>(index)] = Ref<SceneObject>(o);
    if (n.mesh >= 0) {
        const ModelMesh& mesh = model->meshes[static_cast<size_t>(n.mesh)];
        for (size_t k = 0; k < mesh.primitives.size(); ++k) {
            const ModelPrimitive& prim = mesh.primitives[k];
            SceneObject* holder = o;
            // A mesh with one primitive is drawn by the node's own object. With several, each gets
            // a child named after the mesh and the primitive's number, such as "Body 0" and "Body
            // 1".
            if (mesh.primitives.size() > 1) {
                const std::string name = Concat(mesh.name, " ", k);
                holder = ChildNamed(o->transform(), name);
                if (!holder) {
                    holder = &world().CreateObject(name, &object().scene(), &o->transform());
                    holder->SetLayer(object().layer());
                }
            }
            Renderer* r = holder->GetComponent<Renderer>();
            if (!r) r = &holder->AddComponent<Renderer>();
            r->SetSharedMesh(prim.mesh.get());
            r->SetMaterial(prim.material >= 0
                               ? model->materials[static_cast<size_t>(prim.material)].get()
                               : model->defaultMaterial.get());
            if (n.skin >= 0 && prim.mesh->skinned()) {
                // One matrix per joint, identity until UpdateSkins writes them.
                r->jointMatrices.assign(model->skins[static_cast<size_t>(n.skin)].joints.size(),
                                        Mat4(1.f));
                skinned_.push_back({Ref<Renderer>(r), n.skin});
            }
        }
    }
    for (int32_t c : n.children)
        MakeNode(c, o->transform());
    return *o;
}

void Model::Build() {
    // The entries are all made before the recursion, because MakeNode writes by node index and not
    // in visiting order.
    nodes_.assign(model->nodes.size(), Ref<SceneObject>());
    skinned_.clear();
    for (int32_t r : model->roots)
        MakeNode(r, transform());
    built_ = true;
    // Covers the case where OnEnable ran while skinned_ was still empty and so added nothing.
    if (!skinned_.empty() && isActiveAndEnabled())
        world().EnsureSystem<AnimationSystem>().Add(*this);
}

void Model::OnEnable() {
    if (!skinned_.empty()) world().EnsureSystem<AnimationSystem>().Add(*this);
}

void Model::OnDisable() {
    // GetSystem and not EnsureSystem, since disabling a model is no reason to create the system.
    if (auto* s = world().GetSystem<AnimationSystem>()) s->Remove(*this);
}

void Model::ApplyPose(const Pose& pose) {
    // A pose is indexed by node, so one of another size is dropped whole.
    if (!built_ || pose.size() != nodes_.size()) return;
    // Asks for the nodes' placements from memory before writing them, so that they arrive
    // together rather than one after another.
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (model->animated[i])
            if (SceneObject* o = nodes_[i].Get()) __builtin_prefetch(&o->transform(), 1);
    for (size_t i = 0; i < nodes_.size(); ++i) {
        // Nodes not marked as animated keep their present local placement.
        if (!model->animated[i]) continue;
        if (SceneObject* o = nodes_[i].Get()) {
            Transform& t = o->transform();
            t.SetLocalPositionAndRotation(pose.positions[i], pose.rotations[i]);
            t.SetLocalScale(pose.scales[i]);
        }
    }
}

void Model::UpdateSkins() {
    // The renderers of one mesh's primitives share its skin and, lying where the mesh node is,
    // the same placement: their joint matrices are the same products, made once and copied.
    const Renderer* last = nullptr;
    int32_t lastSkin = -1;
    Mat4 lastPlace(1.f);
    for (Skinned& s : skinned_) {
        Renderer* r = s.renderer.Get();
        if (!r) continue;
        const ModelSkin& skin = model->skins[static_cast<size_t>(s.skin)];
        // The renderer's array may differ in length from the skin's joints; only the part both
        // have is written.
        const size_t n = std::min(skin.joints.size(), r->jointMatrices.size());
        // The joints' objects first, each asked for from memory as it is found, so that their
        // placements arrive together rather than one after another in the products below.
        SceneObject* joints[ModelAsset::kMaxJoints];
        // The array on the stack holds kMaxJoints entries; joints past that are looked up in the
        // product loop instead.
        const size_t found = std::min(n, ModelAsset::kMaxJoints);
        for (size_t j = 0; j < found; ++j) {
            joints[j] = Node(skin.joints[j]);
            if (joints[j]) __builtin_prefetch(&joints[j]->transform());
        }
        const Mat4 place = r->transform().localToWorld();
        // The bytes are compared exactly: a placement that differs in the last bit only costs a
        // new computation.
        if (last && lastSkin == s.skin && n <= last->jointMatrices.size() &&
            std::memcmp(&place, &lastPlace, sizeof place) == 0) {
            std::copy_n(last->jointMatrices.begin(), n, r->jointMatrices.begin());
            continue;
        }
        const Mat4 toMesh = glm::inverse(place);
        for (size_t j = 0; j < n; ++j) {
            SceneObject* joint = j < found ? joints[j] : Node(skin.joints[j]);
            // Read from the right: the inverse bind matrix takes a vertex from the bind pose into
            // joint space, the joint moves it to world space, and toMesh brings it into the
            // renderer's own space. A joint whose object is gone gets the identity.
            r->jointMatrices[j] =
                joint ? toMesh * joint->transform().localToWorld() * skin.inverseBindMatrices[j]
                      : Mat4(1.f);
        }
        // Only a complete set is kept as a source, so that a later renderer does not copy from a
        // shortened one.
        if (n == skin.joints.size()) {
            last = r;
            lastSkin = s.skin;
            lastPlace = place;
        }
    }
}

WAYMARK_COMPONENT(Model, "Model") {
    type.Summary(
        "Places a model file: one child object per node, renderers for its meshes, skins posed "
        "by the clip player, state machine and aim constraint on the same object.");
    type.Field<&Model::model>("model").Doc("The model file (.glb or .gltf).");
}

}  // namespace waymark
