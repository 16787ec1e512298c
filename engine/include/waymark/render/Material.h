#pragma once
// How a renderer's surface looks: a colour, optionally a texture multiplied by it, light of its
// own (emission) and a normal map for surface detail. Material
// files (`*.material.json`) are shared assets; every renderer draws with its own per-object copy,
// named after the asset with " (Instance)" appended, so changing one object's copy leaves the
// others alone.
//
//     { "name": "Floor", "color": [0.4, 0.45, 0.4], "texture": "textures/tiles.png",
//       "normalMap": "textures/tiles-normal.png", "emission": [0, 0, 0], "tiling": [4, 4] }

#include <memory>
#include <string>

#include "waymark/core/Asset.h"
#include "waymark/core/Math.h"
#include "waymark/reflect/Arg.h"

namespace waymark {

class Texture;

/// How a material's alpha is used: ignored, as a cut-out below `alphaCutoff`, or blended.
/// Materials whose colour alpha is below 1 are blended whatever the mode.
enum class AlphaMode : uint8_t { Opaque, Mask, Blend };

class Material : public Asset {
public:
    static constexpr const char* kAssetKind = "material";
    static constexpr ArgKind kArgKind = ArgKind::Material;

    /// Surface colour; multiplies the texture when there is one.
    Color color{};
    /// Optional texture, sampled with the mesh's texture coordinates.
    Texture* texture = nullptr;
    AlphaMode alphaMode = AlphaMode::Opaque;
    /// With AlphaMode::Mask, fragments whose alpha is below this are not drawn.
    float alphaCutoff = 0.5f;
    /// Light the surface gives off whatever lights it (black for none); components may exceed 1.
    Color emission{0.f, 0.f, 0.f, 1.f};
    /// Optional tangent-space normal map (RGB = XYZ, blue pointing out of the surface).
    Texture* normalMap = nullptr;
    /// Repeats of the texture and normal map across the mesh's texture coordinates (0 to 1 on
    /// each face of the built-in shapes).
    Vec2 tiling{1.f, 1.f};
    /// World units per repeat; above 0 the textures are laid on by world position instead of
    /// the mesh's coordinates (each surface projected along the axis it faces most), so boxes
    /// and planes of any size show the texture at one size and walls meet without seams.
    float worldTiling = 0.f;

    /// A copy of this material for one renderer: same look, name followed by " (Instance)".
    std::unique_ptr<Material> Instantiate() const;
    /// The material this one was copied from (nullptr for a shared asset).
    const Material* source() const { return source_; }

private:
    const Material* source_ = nullptr;
};

}  // namespace waymark
