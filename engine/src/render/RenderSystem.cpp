#include "waymark/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "waymark/core/Component.h"
#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"
#include "waymark/render/Camera.h"
#include "waymark/render/Light.h"
#include "waymark/render/Renderer.h"
#include "waymark/render/VisibilityListener.h"
#include "waymark/core/ComponentInterface.h"

namespace waymark {

void RenderSystem::SetScreenSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

Camera* RenderSystem::mainCamera() const {
    for (Camera* c : cameras_)
        if (c->object().CompareTag("MainCamera") && !c->object().destroyPending()) return c;
    return nullptr;
}

const LightmapData* RenderSystem::Lightmap(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= lightmaps_.size()) return nullptr;
    return &lightmaps_[index];
}

SceneLighting RenderSystem::lighting() const {
    SceneLighting out;
    // Default: a warm light from above and slightly in front, as in a freshly made scene.
    out.direction = glm::normalize(Vec3(0.35f, -1.f, 0.55f));
    out.color = Color{1.f, 0.96f, 0.9f, 1.f};
    out.ambient = Color{0.32f, 0.33f, 0.36f, 1.f};
    for (const Light* l : lights_) {
        if (l->object().destroyPending()) continue;
        out.direction = l->transform().forward();
        out.color = l->color;
        out.intensity = l->intensity;
        out.ambient = l->ambient;
        break;
    }
    return out;
}

namespace {

// Frustum planes of a clip matrix, pointing inward: a point p is inside all six when
// dot(plane.xyz, p) + plane.w >= 0.
void ExtractPlanes(const Mat4& m, Vec4 (&planes)[6]) {
    const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
}

bool Intersects(const Vec4 (&planes)[6], const Bounds& b) {
    const Vec3 c = b.center(), e = b.extents();
    for (const Vec4& p : planes) {
        const Vec3 n(p);
        if (glm::dot(n, c) + p.w + glm::dot(glm::abs(n), e) < 0.f) return false;
    }
    return true;
}

}  // namespace

void RenderSystem::UpdateVisibility(World&) {
    views_.clear();
    for (Camera* c : cameras_) {
        View v;
        ExtractPlanes(c->viewProjectionMatrix(), v.planes);
        v.mask = c->cullingMask.bits;
        views_.push_back(v);
    }
    for (Renderer* r : renderers_) {
        bool visible = false;
        SceneObject& o = r->object();
        if (!o.destroyPending()) {
            const Bounds b = r->bounds();
            if (b.valid)
                for (const View& v : views_)
                    if (LayerMask{v.mask}.Contains(o.layer()) && Intersects(v.planes, b)) {
                        visible = true;
                        break;
                    }
        }
        if (visible != r->visible_) {
            r->visible_ = visible;
            changes_.push_back({Ref<SceneObject>(o), Ref<Renderer>(r), visible});
        }
    }
    // Notifications may enable, disable or destroy renderers; anything they change is noted
    // for the next frame rather than while this list is being walked.
    delivering_.swap(changes_);
    for (const Change& c : delivering_)
        Deliver(c);
    delivering_.clear();
}

void RenderSystem::Deliver(const Change& change) {
    SceneObject* o = change.object.Get();
    if (!o || o->destroyPending()) return;
    const auto& components = o->components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->destroyPending()) continue;
        auto* l = As<VisibilityListener>(*c);
        if (!l) continue;
        if (change.visible)
            l->OnBecameVisible();
        else
            l->OnBecameInvisible();
    }
}

void RenderSystem::OnRender(World& world) {
    UpdateVisibility(world);
    if (!backend_) return;
    if (Camera* c = mainCamera()) {
        warnedNoCamera_ = false;
        backend_->Draw(world, *c, width_, height_);
        return;
    }
    if (!warnedNoCamera_) {
        // Once per stretch without one, so that a scene with no camera does not flood the log.
        Log::Warning(
            "No main camera: the window shows the scene through an active Camera on an object "
            "tagged \"MainCamera\"");
        warnedNoCamera_ = true;
    }
    backend_->DrawEmpty(width_, height_);
}

void RenderSystem::Add(Camera& camera) {
    if (camera.slot_ != UINT32_MAX) return;
    camera.slot_ = static_cast<uint32_t>(cameras_.size());
    cameras_.push_back(&camera);
}

void RenderSystem::Remove(Camera& camera) {
    // Keeps enable order, which decides the main camera among several tagged ones.
    if (camera.slot_ == UINT32_MAX) return;
    cameras_.erase(cameras_.begin() + camera.slot_);
    for (size_t i = camera.slot_; i < cameras_.size(); ++i)
        cameras_[i]->slot_ = static_cast<uint32_t>(i);
    camera.slot_ = UINT32_MAX;
}

void RenderSystem::Add(Renderer& renderer) {
    if (renderer.slot_ != UINT32_MAX) return;
    renderer.slot_ = static_cast<uint32_t>(renderers_.size());
    renderers_.push_back(&renderer);
}

void RenderSystem::Remove(Renderer& renderer) {
    if (renderer.slot_ == UINT32_MAX) return;
    const uint32_t i = renderer.slot_;
    renderers_[i] = renderers_.back();
    renderers_[i]->slot_ = i;
    renderers_.pop_back();
    renderer.slot_ = UINT32_MAX;
    if (renderer.visible_) {
        // A renderer that stops drawing stops being seen; its object hears it next frame.
        renderer.visible_ = false;
        changes_.push_back({Ref<SceneObject>(renderer.object()), Ref<Renderer>(), false});
    }
}

void RenderSystem::Add(Light& light) {
    if (std::find(lights_.begin(), lights_.end(), &light) == lights_.end())
        lights_.push_back(&light);
}

void RenderSystem::Remove(Light& light) {
    std::erase(lights_, &light);
}

}  // namespace waymark
