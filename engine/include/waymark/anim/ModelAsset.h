#pragma once
// A model file (glTF 2.0, `.gltf` with its buffers or `.glb`) read into the engine's axes: its
// node hierarchy, meshes with materials, skins and animation clips. A `Model` component places
// it in a level. Files are checked before use: a broken or hostile file is one level error
// naming the file and the problem, and nothing is made of it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "waymark/anim/AnimationClip.h"
#include "waymark/anim/Pose.h"
#include "waymark/core/Asset.h"
#include "waymark/core/Math.h"
#include "waymark/core/Result.h"

namespace waymark {

class Material;
class Texture;
struct Mesh;

struct ModelNode {
    std::string name;
    int32_t parent = -1;
    std::vector<int32_t> children;
    /// Local placement when no clip drives it (the rest pose).
    Vec3 position{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    Vec3 scale{1.f};
    int32_t mesh = -1;
    int32_t skin = -1;
};

struct ModelPrimitive {
    std::unique_ptr<Mesh> mesh;
    int32_t material = -1;
};

struct ModelMesh {
    std::string name;
    std::vector<ModelPrimitive> primitives;
};

struct ModelSkin {
    std::string name;
    /// Nodes that act as the joints, in the order the mesh's joint slots use.
    std::vector<int32_t> joints;
    /// One per joint: from the model's bind space into the joint's space.
    std::vector<Mat4> inverseBindMatrices;
};

class ModelAsset : public Asset {
public:
    static constexpr const char* kAssetKind = "model";
    /// Joints one skin may have: the size of the renderer's joint matrix array.
    static constexpr size_t kMaxJoints = 64;

    ModelAsset();
    ~ModelAsset() override;

    std::vector<ModelNode> nodes;
    /// Nodes without a parent in the scene the file shows, in file order.
    std::vector<int32_t> roots;
    std::vector<ModelMesh> meshes;
    std::vector<std::unique_ptr<Material>> materials;
    /// White, for primitives that name no material.
    std::unique_ptr<Material> defaultMaterial;
    std::vector<std::unique_ptr<Texture>> textures;
    std::vector<ModelSkin> skins;
    std::vector<std::unique_ptr<AnimationClip>> clips;
    /// Per node: whether some clip drives it (only those are written while animating).
    std::vector<bool> animated;
    /// The rest pose of every node.
    Pose restPose;

    /// The clip with that name, or nullptr.
    const AnimationClip* FindClip(std::string_view name) const;
    /// The first node with that name, or -1.
    int32_t FindNode(std::string_view name) const;
};

/// Reads a model from memory (`bytes` of a `.glb` or `.gltf` file; external buffers and images
/// are read from `folder`, which must lie inside `root`). Fails with one line when the file
/// cannot be used.
ResultOf<std::unique_ptr<ModelAsset>> ReadModel(const std::vector<uint8_t>& bytes, bool binary,
                                                const std::string& folder, const std::string& root);

}  // namespace waymark
