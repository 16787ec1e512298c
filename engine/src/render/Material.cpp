#include "waymark/render/Material.h"

#include "waymark/core/Log.h"
#include "waymark/level/AssetKinds.h"
#include "waymark/reflect/TypeRegistry.h"
#include "waymark/render/Texture.h"

namespace waymark {

std::unique_ptr<Material> Material::Instantiate() const {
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
    copy->SetName(source_ ? name() : name() + " (Instance)");
    return copy;
}

namespace {

// A colour in a material file: [r, g, b], [r, g, b, a] with components from 0 to 1, or
// "#RRGGBB" / "#RRGGBBAA".
bool ParseColor(const nlohmann::json& v, Color& out, std::string& error) {
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        float c[4] = {1.f, 1.f, 1.f, 1.f};
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) {
                error = "expected a number for each colour component";
                return false;
            }
            c[i] = v[i].get<float>();
        }
        out = Color{c[0], c[1], c[2], c[3]};
        return true;
    }
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            auto byte = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.f; };
            out = Color{byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.f};
            return true;
        }
    }
    error = "expected a colour: [r, g, b], [r, g, b, a] or \"#RRGGBB\"";
    return false;
}

std::unique_ptr<Asset> LoadMaterial(const nlohmann::json& doc, AssetLoadContext& ctx) {
    if (!doc.is_object()) {
        ctx.Error("", "expected an object with \"name\", \"color\" and \"texture\"");
        return nullptr;
    }
    auto material = std::make_unique<Material>();
    bool ok = true;
    static const std::vector<std::string> kKeys = {"name",      "color",  "texture",    "emission",
                                                   "normalMap", "tiling", "worldTiling"};
    for (const auto& [key, value] : doc.items()) {
        const std::string pointer = "/" + key;
        if (key == "name") {
            if (!value.is_string()) {
                ctx.Error(pointer, "expected a string");
                ok = false;
            } else {
                material->SetName(value.get<std::string>());
            }
        } else if (key == "color" || key == "emission") {
            std::string error;
            if (!ParseColor(value, key == "color" ? material->color : material->emission, error)) {
                ctx.Error(pointer, error);
                ok = false;
            }
        } else if (key == "tiling") {
            if (!value.is_array() || value.size() != 2 || !value[0].is_number() ||
                !value[1].is_number() || value[0].get<float>() <= 0.f ||
                value[1].get<float>() <= 0.f) {
                ctx.Error(pointer, "expected [u, v]: repeats across the surface, above 0");
                ok = false;
            } else {
                material->tiling = Vec2(value[0].get<float>(), value[1].get<float>());
            }
        } else if (key == "worldTiling") {
            if (!value.is_number() || value.get<float>() < 0.f) {
                ctx.Error(pointer, "expected world units per repeat: 0 (off) or more");
                ok = false;
            } else {
                material->worldTiling = value.get<float>();
            }
        } else if (key == "texture" || key == "normalMap") {
            if (value.is_null()) continue;
            if (!value.is_string()) {
                ctx.Error(pointer, "expected the path of an image file");
                ok = false;
                continue;
            }
            Asset* texture = ctx.Load(Texture::kAssetKind, value.get<std::string>());
            if (!texture) {
                ok = false;
                continue;
            }
            (key == "texture" ? material->texture : material->normalMap) =
                dynamic_cast<Texture*>(texture);
        } else {
            ctx.UnknownKey(pointer, key, kKeys);
            ok = false;
        }
    }
    if (!ok) return nullptr;
    return material;
}

}  // namespace

nlohmann::json MaterialSchema() {
    using nlohmann::json;
    json colour = {
        {"anyOf",
         {{{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 3}, {"maxItems", 4}},
          {{"type", "string"}, {"pattern", "^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"}}}},
        {"description", "[r, g, b] or [r, g, b, a] from 0 to 1, or \"#RRGGBB\" / \"#RRGGBBAA\""}};
    return {
        {"$schema", "http://json-schema.org/draft-07/schema#"},
        {"title", "Waymark material files"},
        {"type", "object"},
        {"properties",
         {{"$schema", {{"type", "string"}}},
          {"name",
           {{"type", "string"},
            {"description",
             "The material's name; by default its file name without .material.json"}}},
          {"color", colour},
          {"texture",
           {{"type", {"string", "null"}},
            {"description", "An image file (PNG, JPEG, TGA or BMP) multiplied by the colour"}}},
          {"emission", colour},
          {"normalMap",
           {{"type", {"string", "null"}},
            {"description", "An image file of tangent-space surface directions (flat: #8080FF)"}}},
          {"tiling",
           {{"type", "array"},
            {"items", {{"type", "number"}, {"exclusiveMinimum", 0}}},
            {"minItems", 2},
            {"maxItems", 2},
            {"description", "[u, v]: repeats of the textures across the mesh's coordinates"}}},
          {"worldTiling",
           {{"type", "number"},
            {"minimum", 0},
            {"description",
             "World units per repeat; above 0 the textures follow world position instead"}}}}},
        {"additionalProperties", false}};
}

WAYMARK_ASSET_KIND("material", {".material.json"}, &LoadMaterial, nullptr, &MaterialSchema);

}  // namespace waymark
