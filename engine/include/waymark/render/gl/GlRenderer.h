#pragma once
// The OpenGL 3.3 drawing backend: depth testing, back-face culling, one directional light plus
// ambient, material colours and textures, baked lightmap tints, and translucent materials drawn
// after the opaque ones, far to near. Needs a current context (GlContext) while it lives.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "waymark/render/RenderSystem.h"

namespace waymark {

struct Mesh;
class GlInterfacePainter;
class Renderer;
class Texture;

class GlRenderer : public RenderBackend {
public:
    /// Compiles the shaders; nullptr with a message when the context cannot.
    static std::unique_ptr<GlRenderer> Create(std::string* error);
    ~GlRenderer() override;

    void Draw(World& world, const Camera& camera, int width, int height) override;
    void DrawEmpty(int width, int height) override;

    /// Number of meshes and textures currently uploaded, for tests of the upload caches.
    size_t uploadedMeshCount() const { return meshes_.size(); }
    size_t uploadedTextureCount() const { return textures_.size(); }

private:
    struct GpuMesh {
        uint32_t vao = 0, vbo = 0, ebo = 0;
        int32_t count = 0;
        uint32_t version = 0;
        uint64_t lastUsed = 0;
    };
    struct GpuTexture {
        uint32_t id = 0;
        uint32_t version = 0;
        uint64_t lastUsed = 0;
    };
    struct Item {
        Renderer* renderer;
        const Mesh* mesh;
        float depth;
    };
    GlRenderer() = default;
    const GpuMesh* Upload(const Mesh& mesh);
    uint32_t Upload(const Texture& texture);
    void DrawItem(const Item& item, const RenderSystem& rs);
    void Evict();

    uint32_t program_ = 0;
    int32_t uModel_ = -1, uViewProj_ = -1, uNormalMatrix_ = -1, uColor_ = -1, uHasTexture_ = -1,
            uTexture_ = -1, uHasLightmap_ = -1, uLightmap_ = -1, uToLight_ = -1, uLightColor_ = -1,
            uAmbient_ = -1, uSkinned_ = -1, uJoints_ = -1, uAlphaCutoff_ = -1;
    uint64_t frame_ = 0;
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<uint64_t, GpuTexture> textures_;
    std::vector<Item> opaque_, translucent_;
    std::vector<float> scratch_;
    std::vector<uint8_t> flipped_;
    std::unique_ptr<GlInterfacePainter> interface_;  // the interface layer, drawn last
};

}  // namespace waymark
