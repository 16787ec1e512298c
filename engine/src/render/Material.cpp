/*
 * Loads materials from JSON files and makes separate copies of them at run time. A file is first
 * read into a plain MaterialFile through its reflected fields, then copied into a Material. The
 * same description also yields the schema, so reading and schema stay in step. Copies remember the
 * asset they came from.
 */
#include "waymark/render/Material.h"

#include "waymark/core/Log.h"
#include "waymark/level/AssetKinds.h"
#include "waymark/level/DataAsset.h"
#include "waymark/reflect/TypeRegistry.h"
#include "waymark/render/Texture.h"

namespace waymark {

std::unique_ptr<Material> Material::Instantiate() const {
    // Copied field by field, so a field added to Material must be added here too, or instances
    // would silently start with its default.
    auto copy = std::make_unique<Material>();
    copy->color = color;
    copy->texture = texture;
    copy->alphaMode = alphaMode;
    copy->alphaCutoff = alphaCutoff;
    copy->emission = emission;
    copy->normalMap = normalMap;
    copy->tiling = tiling;
    copy->worldTiling = worldTiling;
    copy->SetPath(path());
    // A copy of a copy keeps pointing at the asset, which outlives every renderer.
    copy->source_ = source_ ? source_ : this;
    // The suffix is added only once: a copy of "Rock" is "Rock (Instance)", and a copy of that
    // keeps the same name.
    copy->SetName(source_ ? name() : name() + " (Instance)");
    return copy;
}

namespace {

// A material file as written; the loader copies it into the Material.
struct MaterialFile {
    std::string name;
    // Defaults are taken from a fresh Material, so a value left out of the file matches what code
    // gets from a new one.
    Color color = Material().color;
    Texture* texture = nullptr;
    Color emission = Material().emission;
    Texture* normalMap = nullptr;
    Vec2 tiling = Material().tiling;
    float worldTiling = Material().worldTiling;
};

WAYMARK_STRUCT(MaterialFile, "Material") {
    type.File("material files, `*.material.json`");
    type.Field<&MaterialFile::name>("name").Doc(
        "The material's name; by default its file name without .material.json.");
    type.Field<&MaterialFile::color>("color").Doc(
        "Surface colour, from 0 to 1; multiplies the texture when there is one.");
    type.Field<&MaterialFile::texture>("texture").Doc(
        "An image file (PNG, JPEG, TGA or BMP) multiplied by the colour.");
    type.Field<&MaterialFile::emission>("emission")
        .Doc("Light the surface gives off whatever lights it (black for none); may exceed 1.");
    type.Field<&MaterialFile::normalMap>("normalMap")
        .Doc("An image file of tangent-space surface directions (flat: #8080FF).");
    type.Field<&MaterialFile::tiling>("tiling").Above(0).Doc(
        "[u, v]: repeats of the textures across the mesh's coordinates.");
    type.Field<&MaterialFile::worldTiling>("worldTiling")
        .Min(0)
        .Doc("World units per repeat; above 0 the textures follow world position instead.");
}

std::unique_ptr<Asset> LoadMaterial(const nlohmann::json& doc, AssetLoadContext& ctx) {
    MaterialFile file;
    // A file that cannot be read yields null and no half-filled material.
    if (!ReadDataAsset(StructOf<MaterialFile>(), doc, &file, ctx)) return nullptr;
    auto material = std::make_unique<Material>();
    // A new file field needs three edits: the struct, its registration and a line here.
    material->SetName(file.name);
    material->color = file.color;
    material->texture = file.texture;
    material->emission = file.emission;
    material->normalMap = file.normalMap;
    material->tiling = file.tiling;
    material->worldTiling = file.worldTiling;
    return material;
}

nlohmann::json MaterialSchema() {
    return FileSchemaOf<MaterialFile>("Waymark material files");
}

}  // namespace

WAYMARK_ASSET_KIND("material", {".material.json"}, &LoadMaterial, nullptr, &MaterialSchema);

}  // namespace waymark
