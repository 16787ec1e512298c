#pragma once
// The OpenGL 3.3 drawing backend. A frame, in order:
//
//   1. the CPU queue (RenderQueue): visible renderers sorted, lights picked, shadow views fitted;
//   2. shadow maps: the sun's cascades, then one map per shadowed spot light;
//   3. the scene into a multisampled sRGB target: opaque near to far, translucent far to near,
//      lit in linear light (ambient, sun, the nearest point and spot lights), with emission,
//      normal maps, baked lightmap tints, exposure and tone map, then distance fog;
//      then the debug views' lines and fills (RenderSystem::debugLines): depth tested first,
//      then those on top, unlit and unfogged; then the first-person renderers (what the player
//      holds) over a cleared depth buffer, so that the world cannot hide them;
//   4. resolve onto the framebuffer bound when Draw was called (the window, or a screenshot's);
//   5. the interface pass, drawn over the resolved picture (see DrawInterface).
//
// Needs a current context (GlContext) while it lives.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "waymark/render/RenderQueue.h"
#include "waymark/render/RenderSystem.h"

namespace waymark {

struct Mesh;
class GlInterfacePainter;
class Renderer;
class Texture;

class GlRenderer : public RenderBackend {
public:
    /// Texels along one side of a sun cascade's and a spot light's shadow map.
    static constexpr int kCascadeMapSize = 1024;
    static constexpr int kSpotMapSize = 512;

    /// Compiles the shaders and makes the shadow maps; nullptr with a message when the context
    /// cannot.
    static std::unique_ptr<GlRenderer> Create(std::string* error);
    ~GlRenderer() override;

    void Draw(World& world, const Camera& camera, int width, int height) override;
    void DrawEmpty(int width, int height) override;
    uint32_t drawCallCount() const override { return drawCalls_; }

    /// Number of meshes and textures currently uploaded, for tests of the upload caches.
    size_t uploadedMeshCount() const { return meshes_.size(); }
    size_t uploadedTextureCount() const { return textures_.size(); }
    /// Samples per pixel of the last frame's target (1 without antialiasing).
    int samples() const { return samples_; }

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
    // Uniform locations of the lit program.
    struct Lit {
        int32_t model, viewProj, normalMatrix, color, emission, hasTexture, texture, hasNormalMap,
            normalMap, hasLightmap, lightmap, ambient, hasSun, toSun, sunColor, cascadeCount,
            cascadeMatrix, cascadeSplit, cascadeTexel, sunShadow, receiveShadows, lightCount,
            lightPosRange, lightColorType, lightDirCos, lightInnerShadow, spotMatrix, spotTexel,
            spotShadow, fogMode, fogColor, fogParams, exposure, eye, forward, skinned, joints,
            alphaCutoff, tiling, worldTiling;
    };
    GlRenderer() = default;
    bool CreateDebugPrograms(std::string* error);
    bool CreateSkyProgram(std::string* error);
    /// The camera's sky over the cleared target, behind everything drawn after it.
    void DrawSky(const Camera& camera);
    const GpuMesh* Upload(const Mesh& mesh);
    uint32_t Upload(const Texture& texture, bool srgb);
    bool EnsureSceneTarget(int width, int height, int samples);
    void DrawShadows();
    void DrawShadowView(const ShadowView& view, uint32_t texture, int layer, int size);
    void SetFrameUniforms(const Camera& camera);
    void DrawItem(const waymark::DrawItem& item, const RenderSystem& rs);
    /// The debug views' shapes, into the bound scene target.
    void DrawDebug(const DebugLines& lines, const Camera& camera, int width, int height);
    /// Hands `bytes` to `buffer` (bound to GL_ARRAY_BUFFER), growing it only when too small.
    static void Stream(uint32_t buffer, size_t& capacity, const void* data, size_t bytes);
    /// The interface pass: draws over the resolved picture with the target framebuffer bound.
    void DrawInterface(World& world, int width, int height);
    /// Hands a skinned renderer's joint matrices to the bound program (or turns skinning off).
    void SetSkinning(const Renderer& r, const Mesh& mesh, int32_t skinnedAt, int32_t jointsAt);
    void Evict();

    uint32_t litProgram_ = 0, shadowProgram_ = 0;
    uint32_t skyProgram_ = 0, skyVao_ = 0;
    int32_t skyInvViewProj_ = -1, skyEye_ = -1, skyMode_ = -1, skyTop_ = -1, skyHorizon_ = -1,
            skyBottom_ = -1, skyTexture_ = -1, skyHasSun_ = -1, skyToSun_ = -1,
            skySunColor_ = -1;
    Lit lit_{};
    int32_t shadowModel_ = -1, shadowViewProj_ = -1, shadowSkinned_ = -1, shadowJoints_ = -1;
    // Debug shapes: a program that widens segments on screen, one for fills, streamed buffers.
    uint32_t debugLineProgram_ = 0, debugFillProgram_ = 0;
    int32_t debugLineViewProj_ = -1, debugLineViewport_ = -1, debugFillViewProj_ = -1;
    int32_t debugDepthAB_[2] = {-1, -1}, debugPixelSize_[2] = {-1, -1};  // lines, fills
    uint32_t debugLineVao_ = 0, debugLineVbo_ = 0, debugFillVao_ = 0, debugFillVbo_ = 0;
    size_t debugLineBytes_ = 0, debugFillBytes_ = 0;
    uint32_t shadowFbo_ = 0, sunShadowMaps_ = 0, spotShadowMaps_ = 0;
    uint32_t sceneFbo_ = 0, sceneColour_ = 0, sceneDepth_ = 0;
    uint32_t resolveFbo_ = 0, resolveColour_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0, samples_ = 0, maxSamples_ = 1;
    uint64_t frame_ = 0;
    uint32_t drawCalls_ = 0;  // of the frame being drawn, or the last one
    RenderQueue queue_;
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<uint64_t, GpuTexture> textures_;
    std::vector<float> scratch_;
    std::vector<uint8_t> flipped_;
    std::unique_ptr<GlInterfacePainter> interface_;  // the interface layer, drawn last
};

}  // namespace waymark
