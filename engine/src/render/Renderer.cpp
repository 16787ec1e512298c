#include "waymark/render/Renderer.h"

#include "waymark/core/Log.h"
#include "waymark/render/Material.h"
#include "waymark/render/RenderSystem.h"

namespace waymark {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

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
        instance_ = std::move(copy);
        instanceOf_ = sharedMaterial;
        return;
    }
    sharedMaterial = m;
    instanceOf_ = nullptr;
    instance_.reset();
    material();
}

const Mesh* Renderer::GetMesh() {
    if (sharedMesh_) return sharedMesh_;
    if (mesh != MeshKind::Triangles) return BuiltinMesh(mesh);
    if (!ownMeshBuilt_) {
        ownMeshBuilt_ = true;
        ownMesh_ = std::make_unique<Mesh>();
        std::string error;
        ownMeshOk_ = BuildTriangleMesh(vertices, triangles, uvs, *ownMesh_, &error);
        if (!ownMeshOk_) Log::Error(Concat("Renderer on ", object().name(), ": ", error));
    }
    return ownMeshOk_ ? ownMesh_.get() : nullptr;
}

Bounds Renderer::bounds() {
    const Mesh* m = GetMesh();
    if (!m) return Bounds{};
    return m->bounds.Transformed(transform().localToWorld());
}

void Renderer::OnEnable() {
    world().EnsureSystem<RenderSystem>().Add(*this);
}
void Renderer::OnDisable() {
    if (RenderSystem* rs = world().GetSystem<RenderSystem>()) rs->Remove(*this);
}

WAYMARK_COMPONENT(Renderer, "Renderer") {
    type.Summary("Draws its object as a built-in shape or a triangle mesh with a material.");
    type.Field<&Renderer::mesh>("mesh").Doc("The shape drawn; Triangles uses the fields below.");
    type.Field<&Renderer::vertices>("vertices").Doc("Vertex positions of a Triangles mesh.");
    type.Field<&Renderer::triangles>("triangles")
        .Doc("Three vertex indices per triangle, clockwise seen from the front.");
    type.Field<&Renderer::uvs>("uvs").Doc("One texture coordinate per vertex, or none.");
    type.Field<&Renderer::sharedMaterial>("material").Doc("The material asset drawn with.");
    type.Field<&Renderer::lightmapIndex>("lightmapIndex")
        .Doc("Slot of the scene's baked lightmaps that tints the object; -1 for none.");
    type.Field<&Renderer::castShadows>("castShadows").Doc("Whether the object throws shadows.");
    type.Field<&Renderer::receiveShadows>("receiveShadows")
        .Doc("Whether shadows darken the object.");
}

}  // namespace waymark
