/*
 * Gives an object its drawable shape and material and keeps it registered for drawing. Enabling
 * adds the renderer to RenderSystem's list and disabling takes it out; in between, RenderSystem
 * asks bounds() for its box and the GL backend asks GetMesh() and material() for what to draw.
 * Mesh and material are both worked out on first request, so fields set before then need no
 * further call.
 */
#include "waymark/render/Renderer.h"

#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Log.h"
#include "waymark/render/Material.h"
#include "waymark/render/RenderSystem.h"

namespace waymark {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

// The private copy is made on demand and remade whenever sharedMaterial no longer matches
// instanceOf_, so changes to the copy reach this renderer alone. A remake destroys the old copy,
// so don't hold the returned pointer across a change of material. Null when no material is set.
Material* Renderer::material() {
    if (sharedMaterial != instanceOf_) {
        // Level data and copies set the shared field directly; the copy follows it.
        instance_ = sharedMaterial ? sharedMaterial->Instantiate() : nullptr;
        instanceOf_ = sharedMaterial;
    }
    return instance_.get();
}

void Renderer::SetMaterial(Material* m) {
    if (m && m->source()) {
        // Another renderer's copy: take its look, but hold on to the asset it came from, which
        // outlives that renderer.
        std::unique_ptr<Material> copy = m->Instantiate();
        sharedMaterial = const_cast<Material*>(m->source());
        // m may be this renderer's own copy, which this line destroys, so m->source() has to be
        // read before it.
        instance_ = std::move(copy);
        // Without this, the next material() would see a mismatch and replace the copied look with
        // a fresh copy of the asset.
        instanceOf_ = sharedMaterial;
        return;
    }
    sharedMaterial = m;
    // Forces a fresh copy even if m was already the shared material, which drops changes made to
    // the old copy.
    instanceOf_ = nullptr;
    instance_.reset();
    material();
}

void Renderer::SetSharedMesh(const Mesh* m) {
    if (!m && !meshes_) return;
    if (!meshes_) meshes_ = std::make_unique<Meshes>();
    meshes_->shared = m;
    MarkShapeChanged();
}

void Renderer::MarkShapeChanged() {
    if (slot_ == UINT32_MAX) return;  // not drawing: enabling works the box out anyway
    if (RenderSystem* rs = world().GetSystem<RenderSystem>()) rs->MarkStale(*this);
}

// A shared mesh wins over the mesh field, and the vertex arrays count only for
// MeshKind::Triangles. Null means there is nothing to draw.
const Mesh* Renderer::GetMesh() {
    if (meshes_ && meshes_->shared) return meshes_->shared;
    if (mesh != MeshKind::Triangles) return BuiltinMesh(mesh);
    if (!meshes_) meshes_ = std::make_unique<Meshes>();
    Meshes& m = *meshes_;
    if (!m.ownBuilt) {
        // Set before building, so arrays that fail to build are reported once and not on every
        // request.
        m.ownBuilt = true;
        m.own = std::make_unique<Mesh>();
        const Result built = BuildTriangleMesh(vertices, triangles, uvs, *m.own);
        m.ownOk = built.ok();
        if (!m.ownOk) Log::Error(ConfigErrorText(*this, "", built.message()));
    }
    return m.ownOk ? m.own.get() : nullptr;
}

Bounds Renderer::bounds() {
    const Mesh* m = GetMesh();
    if (!m) return Bounds{};
    return m->bounds.Transformed(transform().localToWorld());
}

void Renderer::OnEnable() {
    world().EnsureSystem<RenderSystem>().Add(*this);
}
// Remove also queues the invisible notification if the renderer was in view.
void Renderer::OnDisable() {
    if (RenderSystem* rs = world().GetSystem<RenderSystem>()) rs->Remove(*this);
}

void Renderer::_SetFirstPerson(bool on) {
    std::vector<Renderer*> all;
    object().GetComponentsInChildren(all, true);
    for (Renderer* r : all)
        r->firstPerson = on;
}

WAYMARK_COMPONENT(Renderer, "Renderer") {
    type.Summary("Draws its object as a built-in shape or a triangle mesh with a material.");
    type.Field<&Renderer::mesh>("mesh").Doc("The shape drawn; Triangles uses the fields below.");
    type.Field<&Renderer::vertices>("vertices").Doc("Vertex positions of a Triangles mesh.");
    type.Field<&Renderer::triangles>("triangles")
        .Doc("Three vertex indices per triangle, clockwise seen from the front.");
    type.Field<&Renderer::uvs>("uvs").Doc("One texture coordinate per vertex, or none.");
    // Writes to this field bypass SetMaterial; material() notices them by comparing with
    // instanceOf_.
    type.Field<&Renderer::sharedMaterial>("material").Doc("The material asset drawn with.");
    type.Field<&Renderer::lightmapIndex>("lightmapIndex")
        .Doc("Slot of the scene's baked lightmaps that tints the object; -1 for none.");
    type.Field<&Renderer::castShadows>("castShadows").Doc("Whether the object throws shadows.");
    type.Field<&Renderer::receiveShadows>("receiveShadows")
        .Doc("Whether shadows darken the object.");
    type.Field<&Renderer::firstPerson>("firstPerson")
        .Doc("Drawn after the world and over it, like a carried item.");
    type.Operation<&Renderer::_SetFirstPerson>("_SetFirstPerson")
        .Doc("Sets firstPerson on this renderer and every renderer below its object.");
}

}  // namespace waymark
