#pragma once
// Draws its object as a mesh with a material. It keeps its own copy of its material (named
// "<asset> (Instance)") so that re-colouring one object changes no other; SetMaterial replaces
// the copy. Its components hear OnBecameVisible / OnBecameInvisible as cameras start or stop
// seeing its bounds.

#include <memory>
#include <string>
#include <vector>

#include "waymark/core/Component.h"
#include "waymark/core/LazyList.h"
#include "waymark/render/Mesh.h"

namespace waymark {

class Material;

WAYMARK_ENUM_NAMES(MeshKind, {"Box", 0}, {"Sphere", 1}, {"Capsule", 2}, {"Plane", 3},
                   {"Triangles", 4})

class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    /// The shape drawn ("mesh"); MeshKind::Triangles uses `vertices`, `triangles` and `uvs`.
    MeshKind mesh = MeshKind::Box;
    /// Whether the object throws shadows from the lights that cast them.
    bool castShadows = true;
    /// Whether shadows of other objects (and its own) darken this object.
    bool receiveShadows = true;
    /// Drawn in the first-person pass: after the world and over it (a carried tool).
    bool firstPerson = false;
    /// Slot of the scene's baked lightmaps that tints this renderer; -1 for none.
    int32_t lightmapIndex = -1;
    // Few renderers draw triangles of their own: the lists below cost a pointer each until set.
    /// Vertex positions of a Triangles mesh.
    LazyList<Vec3> vertices;
    /// Three indices into `vertices` per triangle, wound as described in Mesh.h.
    LazyList<int32_t> triangles;
    /// One texture coordinate per vertex, or none.
    LazyList<Vec2> uvs;
    /// The shared material asset ("material" in level data).
    Material* sharedMaterial = nullptr;

    /// This renderer's own copy of its material, made on first use; nullptr without one.
    Material* material();
    /// Replaces the material: the shared asset and this renderer's copy of it.
    void SetMaterial(Material* material);
    /// Sets `firstPerson` on this renderer and every renderer below its object (a model's
    /// parts), for event lists: a tool's pick-up list turns it on, its drop list off.
    void _SetFirstPerson(bool on);

    /// Skinning: one matrix per joint slot of the mesh, taking a bind-pose vertex to its posed
    /// place in this renderer's object space; empty when not skinned. Whoever poses the mesh
    /// writes it in place every frame.
    LazyList<Mat4> jointMatrices;

    /// Draws `mesh` (not owned; it must outlive the renderer) instead of the level-data shape;
    /// nullptr goes back to the shape.
    void SetSharedMesh(const Mesh* mesh);
    const Mesh* sharedMesh() const { return meshes_ ? meshes_->shared : nullptr; }
    /// The mesh drawn, or nullptr when the level data gives no usable one.
    const Mesh* GetMesh();
    /// Bounds of the mesh in world space (invalid without a mesh), worked out afresh.
    Bounds bounds();
    /// Code that changes `mesh` or the triangle lists of an enabled renderer calls this, so that
    /// culling takes the new shape (event lists that set a field do it themselves); moves need
    /// nothing.
    void MarkShapeChanged();
    /// Called after an event list sets a field.
    void OnFieldSet() { MarkShapeChanged(); }
    /// True while some camera sees the bounds (as of the last rendered frame).
    bool isVisible() const { return visible_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    friend class RenderQueue;
    // Meshes other than the built-in shapes: a model's, or one built from the lists above. Few
    // renderers draw one, so they live out of line.
    struct Meshes {
        const Mesh* shared = nullptr;
        std::unique_ptr<Mesh> own;
        bool ownBuilt = false;
        bool ownOk = false;
    };
    std::unique_ptr<Material> instance_;
    const Material* instanceOf_ = nullptr;
    std::unique_ptr<Meshes> meshes_;
    // The render system's records: place in its list of renderers, the leaf of its tree of world
    // boxes, places in its lists of boxes to refresh and of visible renderers.
    uint32_t slot_ = UINT32_MAX;
    int32_t leaf_ = -1;
    uint32_t staleAt_ = UINT32_MAX;
    uint32_t shownAt_ = UINT32_MAX;
    uint32_t seen_ = 0;  // the visibility pass that last found it in view
    bool visible_ = false;
};

}  // namespace waymark
