#include "waymark/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "waymark/core/Component.h"
#include "waymark/core/ComponentInterface.h"
#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"
#include "waymark/render/Camera.h"
#include "waymark/render/Fog.h"
#include "waymark/render/Light.h"
#include "waymark/render/Renderer.h"
#include "waymark/render/VisibilityListener.h"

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

void RenderSystem::SetLightmaps(std::vector<LightmapData> lightmaps, const Scene* level) {
    lightmaps_ = std::move(lightmaps);
    lightmapsLevel_ = level ? level->id() : 0;
}

void RenderSystem::OnSceneUnloaded(World&, Scene& scene) {
    if (lightmapsLevel_ == 0 || scene.id() != lightmapsLevel_) return;
    lightmaps_.clear();
    lightmapsLevel_ = 0;
}

const LightmapData* RenderSystem::Lightmap(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= lightmaps_.size()) return nullptr;
    return &lightmaps_[index];
}

const Light* RenderSystem::ambientSource() const {
    // The sun sets the mood of a scene; a lamp's ambient counts only where there is no sun.
    const Light* first = nullptr;
    for (const Light* l : lights_) {
        if (l->object().destroyPending()) continue;
        if (l->kind == LightKind::Directional) return l;
        if (!first) first = l;
    }
    return first;
}

const Fog* RenderSystem::FogFor(const Camera& camera) const {
    const Fog* scene = nullptr;
    for (const Fog* f : fogs_) {
        if (f->object().destroyPending()) continue;
        if (&f->object() == &camera.object()) return f;
        if (!scene) scene = f;
    }
    return scene;
}

void RenderSystem::UpdateVisibility(World&) {
    views_.clear();
    for (Camera* c : cameras_)
        views_.push_back({Frustum::FromMatrix(c->viewProjectionMatrix()), c->cullingMask.bits});
    for (Renderer* r : renderers_) {
        bool visible = false;
        SceneObject& o = r->object();
        if (!o.destroyPending()) {
            const Bounds b = r->bounds();
            if (b.valid)
                for (const View& v : views_)
                    if (LayerMask{v.mask}.Contains(o.layer()) && v.frustum.Intersects(b)) {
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

void RenderSystem::OnFrameBegin(World&) {
    if (!debugLines_.empty()) debugLines_.Clear();
}

void RenderSystem::OnRender(World& world) {
    UpdateVisibility(world);
    if (!backend_) return;
    if (Camera* c = mainCamera()) {
        framesWithoutCamera_ = 0;
        backend_->Draw(world, *c, width_, height_);
        return;
    }
    // Once per stretch without one, so that a scene with no camera does not flood the log; and
    // only once the stretch has lasted, since the game's first scene and the frame of a load
    // have none for a moment in every game.
    if (++framesWithoutCamera_ == kQuietFramesWithoutCamera)
        Log::Warning(
            "No main camera: the window shows the scene through an active Camera on an object "
            "tagged \"MainCamera\"");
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
    if (lightSet_.insert(&light).second) lights_.push_back(&light);
}

void RenderSystem::Remove(Light& light) {
    if (lightSet_.erase(&light)) std::erase(lights_, &light);
}

void RenderSystem::Add(Fog& fog) {
    if (fogSet_.insert(&fog).second) fogs_.push_back(&fog);
}

void RenderSystem::Remove(Fog& fog) {
    if (fogSet_.erase(&fog)) std::erase(fogs_, &fog);
}

}  // namespace waymark
