#pragma once
// What one camera's frame draws, worked out on the CPU before any drawing call: the renderers in
// view sorted for drawing (opaque near to far, translucent far to near), the lights of the frame
// with each renderer's nearest few, the sun's cascaded shadow views fitted to the camera, the spot
// lights' shadow views, the shadow casters each view must draw, fog and exposure. A drawing
// backend turns it into draw calls. Once its lists have grown to the scene's size, building it
// allocates nothing.

#include <cstdint>
#include <vector>

#include "waymark/core/Math.h"
#include "waymark/render/Fog.h"
#include "waymark/render/Light.h"
#include "waymark/render/Mesh.h"

namespace waymark {

class Camera;
class Material;
class RenderSystem;
class Renderer;

/// A point, spot or extra directional light of the frame; colours are linear and include the
/// intensity.
struct FrameLight {
    LightKind kind = LightKind::Point;
    Vec3 position{0.f};
    /// Where the light shines to (spot and directional).
    Vec3 direction{0.f, 0.f, 1.f};
    Vec3 color{0.f};
    float range = 0.f;
    /// Cosines of the cone's half angle and of the half angle where the edge starts to fade.
    float cosOuter = -1.f;
    float cosInner = -1.f;
    /// Index into RenderQueue::spotShadows, or -1.
    int32_t shadow = -1;
};

/// One shadow map's view: what it projects and which casters it draws.
struct ShadowView {
    Mat4 viewProj{1.f};
    /// Size in world units of one shadow-map texel (at the light for a spot: at range 1).
    float texelSize = 0.f;
    /// For a cascade, the view depth up to which it is used.
    float splitFar = 0.f;
    uint32_t firstCaster = 0;
    uint32_t casterCount = 0;
};

struct ShadowCaster {
    Renderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    Bounds bounds;
};

struct DrawItem {
    static constexpr int kMaxLights = 8;
    Renderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    /// nullptr when the renderer has no material (drawn in a warning colour).
    const Material* material = nullptr;
    /// Distance along the camera's forward axis to the bounds' centre.
    float depth = 0.f;
    bool receiveShadows = true;
    /// Blended over what is behind it.
    bool seeThrough = false;
    uint8_t lightCount = 0;
    /// Indices into RenderQueue::lights, nearest first.
    uint8_t lights[kMaxLights] = {};
};

class RenderQueue {
public:
    static constexpr int kMaxFrameLights = 64;
    static constexpr int kMaxCascades = 4;
    static constexpr int kMaxSpotShadows = 4;

    /// Works out the frame of `camera`; `shadowMapSize` and `spotShadowMapSize` are the texel
    /// counts along one side of a cascade's and a spot light's shadow map.
    void Build(const RenderSystem& rs, const Camera& camera, int shadowMapSize = 1024,
               int spotShadowMapSize = 512);

    std::vector<DrawItem> opaque;
    std::vector<DrawItem> translucent;
    /// Drawn after both lists over a cleared depth (Camera::DrawsFirstPerson): opaque near to
    /// far, then translucent far to near.
    std::vector<DrawItem> firstPerson;
    std::vector<FrameLight> lights;

    /// The sun: the first active directional light (or a default light from above when the
    /// scene has no light at all).
    bool hasSun = false;
    Vec3 sunDirection{0.f, -1.f, 0.f};
    Vec3 sunColor{0.f};
    /// Cascades of the sun's shadow, nearest first; empty when it casts none.
    std::vector<ShadowView> cascades;
    /// Shadow views of spot lights, in the order of their `FrameLight::shadow` slots.
    std::vector<ShadowView> spotShadows;
    /// Casters of the shadow views: `casterIndices[firstCaster + i]` indexes `casters`. Only
    /// renderers some shadow view holds are listed.
    std::vector<ShadowCaster> casters;
    std::vector<uint32_t> casterIndices;

    /// Linear ambient light.
    Vec3 ambient{0.f};
    FogMode fogMode = FogMode::Off;
    /// Linear fog colour.
    Vec3 fogColor{0.f};
    float fogStart = 0.f, fogEnd = 0.f, fogDensity = 0.f;
    float exposure = 1.f;
    Vec3 eye{0.f};
    Vec3 forward{0.f, 0.f, 1.f};

private:
    void CollectLights(const RenderSystem& rs, const Frustum& view);
    void CollectItems(const RenderSystem& rs, const Camera& camera, const Frustum& view);
    void FitCascades(const Camera& camera, Vec3 direction, float distance, int shadowMapSize);
    void FitSpotShadows(int spotShadowMapSize);
    void PickLights(DrawItem& item, const Bounds& bounds) const;
    void CullCasters(ShadowView& view);
    bool Casts(Renderer& renderer, const Mesh*& mesh) const;
    void Gather(const Frustum& view);

    struct LightSource {
        const Light* light;
        float distance;
    };
    std::vector<LightSource> sources_;
    std::vector<const Light*> spotShadowLights_;
    // For the frame being built: where renderers are found, the camera, what a view reached.
    const RenderSystem* rs_ = nullptr;
    const Camera* camera_ = nullptr;
    std::vector<Renderer*> found_;
};

/// An sRGB colour component (0 to 1, as designers give colours) as linear light.
float SrgbToLinear(float c);
Vec3 SrgbToLinear(const Color& c);

}  // namespace waymark
