#include "waymark/render/RenderQueue.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>

#include "waymark/core/SceneObject.h"
#include "waymark/render/Camera.h"
#include "waymark/render/Material.h"
#include "waymark/render/RenderSystem.h"
#include "waymark/render/Renderer.h"

namespace waymark {

float SrgbToLinear(float c) {
    if (c <= 0.04045f) return std::max(c, 0.f) / 12.92f;
    if (c <= 1.f) return std::pow((c + 0.055f) / 1.055f, 2.4f);
    return c * c;  // brighter than white (emission): keep growing, without a cliff at 1
}

Vec3 SrgbToLinear(const Color& c) {
    return Vec3(SrgbToLinear(c.r), SrgbToLinear(c.g), SrgbToLinear(c.b));
}

namespace {

// The light a scene without any Light component gets: warm, from above and slightly in front.
const Vec3 kDefaultSunDirection = glm::normalize(Vec3(0.35f, -1.f, 0.55f));
constexpr Color kDefaultSunColor{1.f, 0.96f, 0.9f, 1.f};
constexpr Color kDefaultAmbient{0.32f, 0.33f, 0.36f, 1.f};
constexpr float kDefaultShadowDistance = 60.f;
// Casters farther toward the sun than this behind a cascade are clipped, so that one far
// object does not spread the depth range of every map.
constexpr float kMaxCasterPullback = 400.f;

float SquaredDistance(const Bounds& b, Vec3 p) {
    const Vec3 d = glm::max(glm::max(b.min - p, p - b.max), Vec3(0.f));
    return glm::dot(d, d);
}

// View matrix of an orthonormal basis placed at `origin`: x along right, y along up, z along
// forward (the engine's left-handed camera space).
Mat4 BasisView(Vec3 origin, Vec3 right, Vec3 up, Vec3 forward) {
    Mat4 v(1.f);
    for (int i = 0; i < 3; ++i) {
        v[i][0] = right[i];
        v[i][1] = up[i];
        v[i][2] = forward[i];
    }
    v[3][0] = -glm::dot(right, origin);
    v[3][1] = -glm::dot(up, origin);
    v[3][2] = -glm::dot(forward, origin);
    return v;
}

// Any two axes completing `forward` to an orthonormal basis.
void CompleteBasis(Vec3 forward, Vec3& right, Vec3& up) {
    const Vec3 helper = std::abs(forward.y) < 0.99f ? math::kUp : math::kForward;
    right = glm::normalize(glm::cross(helper, forward));
    up = glm::cross(forward, right);
}

// How many cascades a shadow range wants: a short view needs one map; a long one spends more
// of them near the camera, where texels show most.
int CascadeCount(float range) {
    if (range <= 20.f) return 1;
    if (range <= 50.f) return 2;
    if (range <= 120.f) return 3;
    return RenderQueue::kMaxCascades;
}

}  // namespace

void RenderQueue::Build(const RenderSystem& rs, const Camera& camera, int shadowMapSize,
                        int spotShadowMapSize) {
    opaque.clear();
    translucent.clear();
    firstPerson.clear();
    lights.clear();
    cascades.clear();
    spotShadows.clear();
    casters.clear();
    casterIndices.clear();
    spotShadowLights_.clear();
    hasSun = false;

    const Transform& t = camera.transform();
    eye = t.position();
    forward = t.forward();
    exposure = std::max(camera.exposure, 0.f);
    const Light* first = rs.ambientSource();
    ambient = SrgbToLinear(first ? first->ambient : kDefaultAmbient);

    fogMode = FogMode::Off;
    if (const Fog* fog = rs.FogFor(camera)) {
        fogMode = fog->mode;
        fogColor = SrgbToLinear(fog->color);
        fogStart = fog->start;
        fogEnd = fog->end;
        fogDensity = std::max(fog->density, 0.f);
    }

    rs.RefreshBounds();
    rs_ = &rs;
    camera_ = &camera;
    const Frustum view = Frustum::FromMatrix(camera.viewProjectionMatrix());
    CollectLights(rs, view);
    CollectItems(rs, camera, view);

    const Light* sun = nullptr;
    for (const Light* l : rs.lights())
        if (l->kind == LightKind::Directional && !l->object().destroyPending()) {
            sun = l;
            break;
        }
    if (sun) {
        hasSun = true;
        sunDirection = sun->transform().forward();
        sunColor = SrgbToLinear(sun->color) * std::max(sun->intensity, 0.f);
        if (sun->shadows) FitCascades(camera, sunDirection, sun->shadowDistance, shadowMapSize);
    } else if (!first) {
        hasSun = true;
        sunDirection = kDefaultSunDirection;
        sunColor = SrgbToLinear(kDefaultSunColor);
        FitCascades(camera, sunDirection, kDefaultShadowDistance, shadowMapSize);
    }
    FitSpotShadows(spotShadowMapSize);
}

void RenderQueue::CollectLights(const RenderSystem& rs, const Frustum& view) {
    sources_.clear();
    bool sunSeen = false;
    for (const Light* l : rs.lights()) {
        if (l->object().destroyPending() || l->intensity <= 0.f) continue;
        const Vec3 p = l->transform().position();
        if (l->kind == LightKind::Directional) {
            // The first directional light is the sun; any others light every object.
            if (!sunSeen) {
                sunSeen = true;
                continue;
            }
            sources_.push_back({l, 0.f});
            continue;
        }
        if (l->range <= 0.f) continue;
        Bounds reach;
        reach.Encapsulate(p - Vec3(l->range));
        reach.Encapsulate(p + Vec3(l->range));
        if (!view.Intersects(reach)) continue;
        sources_.push_back({l, glm::length(p - eye)});
    }
    // More lights than a frame takes: the ones nearest the camera win.
    std::sort(sources_.begin(), sources_.end(),
              [](const LightSource& a, const LightSource& b) { return a.distance < b.distance; });
    const size_t count = std::min<size_t>(sources_.size(), kMaxFrameLights);
    for (size_t i = 0; i < count; ++i) {
        const Light& l = *sources_[i].light;
        FrameLight f;
        f.kind = l.kind;
        f.position = l.transform().position();
        f.direction = l.transform().forward();
        f.color = SrgbToLinear(l.color) * l.intensity;
        f.range = l.kind == LightKind::Directional ? 0.f : l.range;
        if (l.kind == LightKind::Spot) {
            const float half = math::Clamp(l.spotAngle, 1.f, 179.f) * 0.5f * math::kDegToRad;
            f.cosOuter = std::cos(half);
            // The last fifth of the cone fades out, so the edge is soft but stays in place.
            f.cosInner = std::cos(half * 0.8f);
            if (l.shadows && spotShadowLights_.size() < kMaxSpotShadows) {
                f.shadow = static_cast<int32_t>(spotShadowLights_.size());
                spotShadowLights_.push_back(&l);
            }
        }
        lights.push_back(f);
    }
}

void RenderQueue::PickLights(DrawItem& item, const Bounds& bounds) const {
    // Keep the nearest few by insertion into a fixed array; directional lights count as touching.
    float nearest[DrawItem::kMaxLights];
    uint8_t n = 0;
    for (size_t i = 0; i < lights.size(); ++i) {
        const FrameLight& l = lights[i];
        float d = 0.f;
        if (l.kind != LightKind::Directional) {
            d = SquaredDistance(bounds, l.position);
            if (d >= l.range * l.range) continue;
        }
        if (n == DrawItem::kMaxLights && d >= nearest[n - 1]) continue;
        int at = n < DrawItem::kMaxLights ? n++ : n - 1;
        while (at > 0 && nearest[at - 1] > d) {
            nearest[at] = nearest[at - 1];
            item.lights[at] = item.lights[at - 1];
            --at;
        }
        nearest[at] = d;
        item.lights[at] = static_cast<uint8_t>(i);
    }
    item.lightCount = n;
}

// The renderers whose boxes `view` reaches, in the order of the render system's list: equal
// depths then sort as they always did.
void RenderQueue::Gather(const Frustum& view) {
    found_.clear();
    const BoundsTree& tree = rs_->boundsTree();
    tree.Query(view,
               [&](int32_t leaf) { found_.push_back(static_cast<Renderer*>(tree.item(leaf))); });
    std::sort(found_.begin(), found_.end(),
              [](const Renderer* a, const Renderer* b) { return a->slot_ < b->slot_; });
}

bool RenderQueue::Casts(Renderer& r, const Mesh*& mesh) const {
    const SceneObject& o = r.object();
    if (!r.castShadows || o.destroyPending() || !camera_->cullingMask.Contains(o.layer()))
        return false;
    mesh = r.GetMesh();
    if (!mesh || mesh->indices.empty()) return false;
    const Material* m = r.material();
    return !(m && (m->color.a < 1.f || m->alphaMode == AlphaMode::Blend));
}

void RenderQueue::CollectItems(const RenderSystem&, const Camera& camera, const Frustum& view) {
    Gather(view);
    const BoundsTree& tree = rs_->boundsTree();
    for (Renderer* r : found_) {
        SceneObject& o = r->object();
        if (o.destroyPending() || !camera.cullingMask.Contains(o.layer())) continue;
        const Mesh* mesh = r->GetMesh();
        if (!mesh || mesh->indices.empty()) continue;
        const Bounds b = tree.box(r->leaf_);
        const Material* m = r->material();
        const bool seeThrough = m && (m->color.a < 1.f || m->alphaMode == AlphaMode::Blend);
        DrawItem item;
        item.renderer = r;
        item.mesh = mesh;
        item.material = m;
        item.depth = glm::dot(b.center() - eye, forward);
        item.receiveShadows = r->receiveShadows;
        PickLights(item, b);
        item.seeThrough = seeThrough;
        if (camera.DrawsFirstPerson(*r)) {
            // Held into a wall, it would lie in the wall's shadow: the world's shadows stay off it.
            item.receiveShadows = false;
            firstPerson.push_back(item);
        } else
            (seeThrough ? translucent : opaque).push_back(item);
    }
    // Opaque near to far so that the depth test rejects hidden pixels early; translucent far to
    // near so that each blends over what lies behind it.
    std::sort(opaque.begin(), opaque.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });
    std::sort(translucent.begin(), translucent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
    std::sort(firstPerson.begin(), firstPerson.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.seeThrough != b.seeThrough) return b.seeThrough;
        return a.seeThrough ? a.depth > b.depth : a.depth < b.depth;
    });
}

void RenderQueue::CullCasters(ShadowView& v) {
    Gather(Frustum::FromMatrix(v.viewProj));
    v.firstCaster = static_cast<uint32_t>(casterIndices.size());
    const BoundsTree& tree = rs_->boundsTree();
    const Mesh* mesh = nullptr;
    for (Renderer* r : found_)
        if (Casts(*r, mesh)) {
            casterIndices.push_back(static_cast<uint32_t>(casters.size()));
            casters.push_back({r, mesh, tree.box(r->leaf_)});
        }
    v.casterCount = static_cast<uint32_t>(casterIndices.size()) - v.firstCaster;
}

void RenderQueue::FitCascades(const Camera& camera, Vec3 dir, float distance, int size) {
    const float nearPlane = std::max(camera.nearClipPlane, 1e-3f);
    const float range = std::min(std::max(camera.farClipPlane, nearPlane * 1.01f), distance);
    if (range <= nearPlane || size <= 0) return;
    Vec3 right, up;
    CompleteBasis(dir, right, up);

    // The casters' farthest reach toward the sun, so that every map's depth range includes
    // objects between the sun and the slice it covers. Branches that reach no farther than the
    // nearest found so far are left out (give or take rounding: a branch's reach is worked out
    // from its own box, as a caster's is).
    float towardSun = 0.f;
    bool anyCaster = false;
    const Vec3 absDir = glm::abs(dir);
    auto reach = [&](Vec3 centre, Vec3 extents) {
        return glm::dot(centre, dir) - glm::dot(extents, absDir);
    };
    const BoundsTree& tree = rs_->boundsTree();
    tree.Walk(
        [&](Vec3 lo, Vec3 hi) {
            if (!anyCaster) return true;
            const Vec3 c = (lo + hi) * 0.5f, e = (hi - lo) * 0.5f;
            const float r = reach(c, e);
            const float slack = 1e-5f * (1.f + std::abs(glm::dot(c, dir)) + glm::dot(e, absDir));
            return r <= towardSun + slack;
        },
        [&](int32_t leaf) {
            const Mesh* mesh = nullptr;
            if (!Casts(*static_cast<Renderer*>(tree.item(leaf)), mesh)) return;
            anyCaster = true;
            const Bounds b = tree.box(leaf);
            towardSun = std::min(towardSun, reach(b.center(), b.extents()));
        });

    const float tanHalf =
        std::tan(math::Clamp(camera.fieldOfView, 0.01f, 179.f) * 0.5f * math::kDegToRad);
    const float aspect = camera.aspect();
    const float k2 = tanHalf * tanHalf * (1.f + aspect * aspect);
    const int count = CascadeCount(range - nearPlane);
    float sliceNear = nearPlane;
    for (int i = 0; i < count; ++i) {
        // Between logarithmic and even splits: the logarithmic share keeps near texels small.
        const float s = static_cast<float>(i + 1) / static_cast<float>(count);
        const float logSplit = nearPlane * std::pow(range / nearPlane, s);
        const float evenSplit = nearPlane + (range - nearPlane) * s;
        const float sliceFar = i + 1 == count ? range : 0.7f * logSplit + 0.3f * evenSplit;

        // The smallest sphere around the slice: its size does not change as the camera turns,
        // so the map's texels stay the same size and edges do not crawl.
        float centreDepth = (sliceFar + sliceNear) * (1.f + k2) * 0.5f;
        centreDepth = std::min(centreDepth, sliceFar);
        const float dn = centreDepth - sliceNear, df = sliceFar - centreDepth;
        float radius = std::sqrt(
            std::max(dn * dn + k2 * sliceNear * sliceNear, df * df + k2 * sliceFar * sliceFar));
        const float texel = 2.f * radius / static_cast<float>(size);
        radius = std::ceil(radius / texel) * texel;
        Vec3 centre = eye + forward * centreDepth;
        // Move the centre in whole texels across the light, for the same reason.
        const float cx = glm::dot(centre, right), cy = glm::dot(centre, up);
        centre += right * (std::floor(cx / texel) * texel - cx) +
                  up * (std::floor(cy / texel) * texel - cy);

        const float along = glm::dot(centre, dir);
        float zNear = -radius;
        if (anyCaster) zNear = std::min(zNear, std::max(towardSun - along, -kMaxCasterPullback));
        const float zFar = radius;
        // Orthographic over x, y in [-radius, radius] and z in [zNear, zFar], onto clip -1..1.
        Mat4 proj(1.f);
        proj[0][0] = 1.f / radius;
        proj[1][1] = 1.f / radius;
        proj[2][2] = 2.f / (zFar - zNear);
        proj[3][2] = -(zFar + zNear) / (zFar - zNear);

        ShadowView v;
        v.viewProj = proj * BasisView(centre, right, up, dir);
        v.texelSize = 2.f * radius / static_cast<float>(size);
        v.splitFar = sliceFar;
        CullCasters(v);
        cascades.push_back(v);
        sliceNear = sliceFar;
    }
}

void RenderQueue::FitSpotShadows(int size) {
    for (const Light* l : spotShadowLights_) {
        const Transform& t = l->transform();
        const float fov = math::Clamp(l->spotAngle, 1.f, 179.f) * math::kDegToRad;
        const float farPlane = std::max(l->range, 0.01f);
        const float nearPlane = std::max(farPlane * 0.002f, 0.02f);
        ShadowView v;
        v.viewProj = glm::perspectiveLH_NO(fov, 1.f, nearPlane, farPlane) *
                     BasisView(t.position(), t.right(), t.up(), t.forward());
        v.texelSize = 2.f * std::tan(fov * 0.5f) / static_cast<float>(std::max(size, 1));
        v.splitFar = farPlane;
        CullCasters(v);
        spotShadows.push_back(v);
    }
}

}  // namespace waymark
