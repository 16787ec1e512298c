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

void RenderSystem::MarkStale(Renderer& r) const {
    if (r.staleAt_ != UINT32_MAX || r.slot_ == UINT32_MAX) return;
    r.staleAt_ = static_cast<uint32_t>(stale_.size());
    stale_.push_back(&r);
}

void RenderSystem::Unstale(Renderer& r) const {
    if (r.staleAt_ == UINT32_MAX) return;
    const uint32_t i = r.staleAt_;
    stale_[i] = stale_.back();
    stale_[i]->staleAt_ = i;
    stale_.pop_back();
    r.staleAt_ = UINT32_MAX;
}

void RenderSystem::RefreshBounds() const {
    if (world_) {
        world_->TakeMovedObjects(moved_);
        for (const Ref<SceneObject>& ref : moved_)
            if (SceneObject* o = ref.Get())
                for (const auto& c : o->components())
                    if (auto* r = dynamic_cast<Renderer*>(c.get())) MarkStale(*r);
        moved_.clear();
    }
    if (stale_.empty()) return;
    // In list order, as every box was once worked out each frame: a mesh that fails to build
    // says so when its box is first asked for.
    std::sort(stale_.begin(), stale_.end(), BySlot);
    size_t kept = 0;
    for (size_t i = 0; i < stale_.size(); ++i) {
        Renderer& r = *stale_[i];
        if (r.object().destroyPending()) {
            // Never seen again: it leaves the list when it goes.
            r.staleAt_ = static_cast<uint32_t>(kept);
            stale_[kept++] = &r;
            continue;
        }
        r.staleAt_ = UINT32_MAX;
        r.transform().NoteMoves();
        const Bounds b = r.bounds();
        if (!b.valid) {
            if (r.leaf_ != BoundsTree::kNone) tree_.Remove(r.leaf_);
            r.leaf_ = BoundsTree::kNone;
        } else if (r.leaf_ == BoundsTree::kNone) {
            r.leaf_ = tree_.Insert(b, &r);
        } else {
            tree_.Move(r.leaf_, b);
        }
    }
    stale_.resize(kept);
    // A load's worth of renderers is not kept room for: what follows is a few moves a frame.
    if (stale_.capacity() > 4096 && stale_.size() < stale_.capacity() / 8) stale_.shrink_to_fit();
    tree_.Flush();
}

void RenderSystem::UpdateVisibility(World&) {
    RefreshBounds();
    views_.clear();
    for (Camera* c : cameras_)
        if (c->cullingMask.bits != 0)
            views_.push_back({Frustum::FromMatrix(c->viewProjectionMatrix()), c->cullingMask.bits});
    // What the views see now, each renderer once: the tree reaches only what lies in a view.
    ++pass_;
    seen_.clear();
    for (const View& v : views_)
        tree_.Query(v.frustum, [&](int32_t leaf) {
            auto* r = static_cast<Renderer*>(tree_.item(leaf));
            if (r->seen_ == pass_) return;
            const SceneObject& o = r->object();
            if (o.destroyPending() || !LayerMask{v.mask}.Contains(o.layer())) return;
            r->seen_ = pass_;
            seen_.push_back(r);
        });
    flipped_.clear();
    for (Renderer* r : seen_)
        if (!r->visible_) flipped_.push_back(r);
    for (Renderer* r : shown_)
        if (r->seen_ != pass_) flipped_.push_back(r);
    // Heard in list order, as when every renderer was looked at in turn.
    std::sort(flipped_.begin(), flipped_.end(), BySlot);
    for (Renderer* r : flipped_) {
        if (r->visible_)
            Hide(*r);
        else
            Show(*r);
        changes_.push_back({Ref<SceneObject>(r->object()), Ref<Renderer>(r), r->visible_});
    }
    // Notifications may enable, disable or destroy renderers; anything they change is noted
    // for the next frame rather than while this list is being walked.
    delivering_.swap(changes_);
    for (const Change& c : delivering_)
        Deliver(c);
    delivering_.clear();
}

void RenderSystem::Show(Renderer& r) {
    r.visible_ = true;
    r.shownAt_ = static_cast<uint32_t>(shown_.size());
    shown_.push_back(&r);
}

void RenderSystem::Hide(Renderer& r) {
    r.visible_ = false;
    if (r.shownAt_ == UINT32_MAX) return;
    const uint32_t i = r.shownAt_;
    shown_[i] = shown_.back();
    shown_[i]->shownAt_ = i;
    shown_.pop_back();
    r.shownAt_ = UINT32_MAX;
}

bool RenderSystem::BySlot(const Renderer* a, const Renderer* b) {
    return a->slot_ < b->slot_;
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
    world_ = &renderer.world();
    renderer.slot_ = static_cast<uint32_t>(renderers_.size());
    renderers_.push_back(&renderer);
    // Its box is worked out at the next refresh, once the code that enabled it has set it up.
    MarkStale(renderer);
}

void RenderSystem::Remove(Renderer& renderer) {
    if (renderer.slot_ == UINT32_MAX) return;
    const uint32_t i = renderer.slot_;
    renderers_[i] = renderers_.back();
    renderers_[i]->slot_ = i;
    renderers_.pop_back();
    renderer.slot_ = UINT32_MAX;
    Unstale(renderer);
    if (renderer.leaf_ != BoundsTree::kNone) tree_.Remove(renderer.leaf_);
    renderer.leaf_ = BoundsTree::kNone;
    if (renderer.visible_) {
        // A renderer that stops drawing stops being seen; its object hears it next frame.
        Hide(renderer);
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
