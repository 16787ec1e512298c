#pragma once
// A point of view. The scene's main camera is the first active, enabled camera on an object
// tagged "MainCamera"; it is what a window shows and what screenshots capture. Cameras also
// decide which renderers are visible (see RenderSystem).
//
// Screen points are in pixels with (0, 0) at the bottom-left corner of the screen and y up;
// viewport points run from (0, 0) at the bottom left to (1, 1) at the top right.

#include "waymark/core/Component.h"
#include "waymark/core/LayerMask.h"
#include "waymark/core/Math.h"
#include "waymark/core/Ref.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

class Renderer;
class Texture;

/// What a camera shows behind everything: its background colour, a gradient from the ground
/// through the horizon to the zenith, or a panorama image.
enum class CameraSky : uint8_t { Off, Gradient, Texture };
WAYMARK_ENUM_NAMES(CameraSky, {"Off", 0}, {"Gradient", 1}, {"Texture", 2})

class Camera : public Component {
public:
    /// Vertical field of view in degrees.
    float fieldOfView = 60.f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    /// Colour the view is cleared to.
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
    /// The sky drawn behind everything instead of the flat background colour.
    CameraSky sky = CameraSky::Off;
    /// The gradient sky: straight up, at the horizon and straight down.
    Color skyTopColor{0.28f, 0.47f, 0.78f, 1.f};
    Color skyHorizonColor{0.78f, 0.84f, 0.90f, 1.f};
    Color skyBottomColor{0.36f, 0.34f, 0.31f, 1.f};
    /// The panorama of the texture sky: all the way round left to right, straight down at the
    /// bottom row, straight up at the top (an equirectangular image).
    Texture* skyTexture = nullptr;
    /// Layers of the objects this camera draws and sees.
    LayerMask cullingMask = LayerMask::All();
    /// Multiplies the lit picture before the tone map compresses highlights.
    float exposure = 1.f;
    /// Renderers on this object or below it are first-person: drawn after the world, over it,
    /// so that what the player holds (children of the hold point) never sinks into a wall.
    Ref<SceneObject> firstPersonRoot;

    /// True when `renderer` is drawn in this camera's first-person pass.
    bool DrawsFirstPerson(const Renderer& renderer) const;

    /// The scene's main camera, or nullptr when no active camera sits on an object tagged
    /// "MainCamera".
    static Camera* main(const World& world);

    /// Size of the screen the camera renders to, in pixels.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    /// World to camera space (x right, y up, z forward), ignoring scale.
    Mat4 worldToCameraMatrix() const;
    /// Camera space to the drawing backend's clip space.
    Mat4 projectionMatrix() const;
    /// projectionMatrix() * worldToCameraMatrix().
    Mat4 viewProjectionMatrix() const;

    /// The ray from the near plane through a screen point (pixels, bottom-left origin). The
    /// screen's centre gives the camera's forward direction.
    Ray ScreenPointToRay(Vec2 screenPoint) const;
    Ray ViewportPointToRay(Vec2 viewportPoint) const;
    /// Screen position in pixels of a world point; z is its distance in front of the camera
    /// (negative behind it).
    Vec3 WorldToScreenPoint(Vec3 worldPoint) const;
    Vec3 WorldToViewportPoint(Vec3 worldPoint) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    uint32_t slot_ = UINT32_MAX;  // position in the render system's list while enabled
};

}  // namespace waymark
