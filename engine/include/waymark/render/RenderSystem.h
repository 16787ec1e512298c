#pragma once
// The rendering service of a world: the enabled cameras and renderers, the screen size, the
// scene's lights, fog and baked lightmaps. After every frame it works out which renderers some
// camera sees and tells their objects' components (OnBecameVisible / OnBecameInvisible), with or
// without a window; when a drawing backend is attached it then draws the main camera's view.

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "waymark/core/Math.h"
#include "waymark/core/Ref.h"
#include "waymark/core/World.h"
#include "waymark/render/BoundsTree.h"
#include "waymark/render/DebugLines.h"
#include "waymark/render/Mesh.h"

namespace waymark {

class Camera;
class Fog;
class Light;
class Renderer;
class SceneObject;
class Texture;

/// One slot of baked lighting: a direction map and a colour map. Renderers name slots by index.
struct LightmapData {
    Texture* lightmapDir = nullptr;
    Texture* lightmapColor = nullptr;
    friend bool operator==(const LightmapData&, const LightmapData&) = default;
};

/// Draws what a camera sees; implemented by the OpenGL backend so that the headless engine links
/// no graphics library.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// Draws the view of `camera` into the current target of `width` x `height` pixels.
    virtual void Draw(World& world, const Camera& camera, int width, int height) = 0;
    /// Clears the current target when there is nothing to draw from.
    virtual void DrawEmpty(int width, int height) = 0;
    /// Draw calls the last frame made (the stats overlay shows it); 0 when not counted.
    virtual uint32_t drawCallCount() const { return 0; }
};

class RenderSystem : public WorldSystem {
public:
    /// Its row in the frame table (core/World.h).
    static constexpr SystemOrder kOrder{SystemPhase::Presentation, 20};
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    /// Size in pixels of the screen cameras render to (a window's drawable size, or the
    /// headless default).
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    void SetScreenSize(int width, int height);

    /// The first enabled camera on an active object tagged "MainCamera", or nullptr.
    Camera* mainCamera() const;
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Renderer*>& renderers() const { return renderers_; }

    /// The scene's baked lightmap records; renderers refer to them by slot.
    const std::vector<LightmapData>& lightmaps() const { return lightmaps_; }
    /// Replaces the records. They belong to `level` (the active scene when they are set) and go
    /// when it unloads, so that the next level starts with its own; none for records that stay.
    void SetLightmaps(std::vector<LightmapData> lightmaps, const Scene* level = nullptr);
    /// The record of a slot, or nullptr for a slot the array does not have.
    const LightmapData* Lightmap(int32_t index) const;

    /// The enabled lights, in the order they were enabled.
    const std::vector<Light*>& lights() const { return lights_; }
    /// The light whose ambient the scene uses: the first active directional light, else the
    /// first active light; nullptr without lights.
    const Light* ambientSource() const;
    /// The fog a camera draws with: a Fog on the camera's own object, else the scene's first
    /// one; nullptr when there is none.
    const Fog* FogFor(const Camera& camera) const;

    /// Lines and fills of debug views for the frame being made; cleared as each frame begins.
    DebugLines& debugLines() { return debugLines_; }
    const DebugLines& debugLines() const { return debugLines_; }

    /// Attaches a drawing backend (not owned); nullptr detaches it.
    void SetBackend(RenderBackend* backend) { backend_ = backend; }
    RenderBackend* backend() const { return backend_; }

    /// Recomputes visibility and delivers the notifications; runs after every frame.
    void UpdateVisibility(World& world);
    /// The enabled renderers' world boxes, each leaf's item the Renderer: what culling walks.
    /// Call RefreshBounds first when objects may have moved since the last frame.
    const BoundsTree& boundsTree() const { return tree_; }
    /// Brings the boxes of renderers that moved, were enabled or changed shape up to date.
    /// Cheap when nothing did: the boxes of the rest are kept.
    void RefreshBounds() const;
    /// Has a renderer's box worked out again at the next refresh.
    void MarkStale(Renderer& renderer) const;

    void OnFrameBegin(World& world) override;
    void OnRender(World& world) override;
    void OnSceneUnloaded(World& world, Scene& scene) override;

    // Called by cameras and renderers as they are enabled and disabled.
    void Add(Camera& camera);
    void Remove(Camera& camera);
    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);
    void Add(Light& light);
    void Remove(Light& light);
    void Add(Fog& fog);
    void Remove(Fog& fog);

private:
    struct Change {
        Ref<SceneObject> object;
        Ref<Renderer> renderer;  // empty when the renderer went away while visible
        bool visible = false;
    };
    struct View {
        Frustum frustum;
        uint32_t mask = 0;
    };
    void Deliver(const Change& change);
    void Unstale(Renderer& renderer) const;
    static bool BySlot(const Renderer* a, const Renderer* b);
    void Show(Renderer& renderer);
    void Hide(Renderer& renderer);

    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    std::vector<Camera*> cameras_;
    std::vector<Renderer*> renderers_;
    std::vector<Light*> lights_;
    std::vector<Fog*> fogs_;
    // Their members, so that a load of many adds each in O(1).
    std::unordered_set<const Light*> lightSet_;
    std::unordered_set<const Fog*> fogSet_;
    std::vector<LightmapData> lightmaps_;
    uint32_t lightmapsLevel_ = 0;  // id of the scene the records belong to; 0 for none
    // The cache of world boxes: refreshing it changes nothing a caller sees, so a const system
    // (a render queue's) may bring it up to date.
    mutable World* world_ = nullptr;
    mutable BoundsTree tree_;
    mutable std::vector<Renderer*> stale_;
    mutable std::vector<Ref<SceneObject>> moved_;
    // Visibility: the renderers seen now and their pass, those visible until now, what changed.
    std::vector<Renderer*> seen_;
    std::vector<Renderer*> shown_;
    std::vector<Renderer*> flipped_;
    uint32_t pass_ = 0;
    std::vector<View> views_;
    std::vector<Change> changes_;
    std::vector<Change> delivering_;
    DebugLines debugLines_;
    RenderBackend* backend_ = nullptr;
    static constexpr uint32_t kQuietFramesWithoutCamera = 30;
    uint32_t framesWithoutCamera_ = 0;
};

}  // namespace waymark
