/*
 * Turns a camera's transform and lens fields into view and projection matrices, and converts
 * points between world, viewport and screen space. The picture size comes from the world's
 * RenderSystem, with default sizes when there is none, so the maths works without a renderer. The
 * point conversions do not go through the projection matrix: they repeat its field of view clamp
 * and aspect, so a change to one must be made in the others. A camera joins the RenderSystem when
 * enabled and leaves it when disabled.
 */
#include "waymark/render/Camera.h"

#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "waymark/render/RenderSystem.h"
#include "waymark/render/Renderer.h"
#include "waymark/render/Texture.h"

namespace waymark {

Camera* Camera::main(const World& world) {
    const RenderSystem* rs = world.GetSystem<RenderSystem>();
    return rs ? rs->mainCamera() : nullptr;
}

Camera* Camera::FindMain(const World& world) {
    // The render system's choice wins; the scan below runs only when it has none to give.
    if (Camera* c = main(world)) return c;
    // Cameras later in the level's file are not enabled yet while it awakes.
    std::vector<Camera*> cameras;
    world.FindAll(cameras);
    for (Camera* c : cameras)
        if (c->object().CompareTag("MainCamera") && !c->object().destroyPending()) return c;
    return nullptr;
}

namespace {
const RenderSystem* SystemOf(const Camera& c) {
    return c.world().GetSystem<RenderSystem>();
}
}  // namespace

int Camera::pixelWidth() const {
    const RenderSystem* rs = SystemOf(*this);
    return rs ? rs->screenWidth() : RenderSystem::kDefaultWidth;
}

int Camera::pixelHeight() const {
    const RenderSystem* rs = SystemOf(*this);
    return rs ? rs->screenHeight() : RenderSystem::kDefaultHeight;
}

float Camera::aspect() const {
    const int h = pixelHeight();
    // A picture with no height counts as square, which avoids a division by zero; 1920 by 1080
    // gives about 1.78.
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.f;
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The inverse of the camera's placement: shift the world by minus the position, then undo the
    // rotation. The conjugate equals the inverse only for a unit quaternion. Scale is left out, so
    // a scaled object does not distort the view.
    return glm::mat4_cast(glm::conjugate(t.rotation())) * glm::translate(Mat4(1.f), -t.position());
}

Mat4 Camera::projectionMatrix() const {
    // Camera space is left-handed with +z forward, like the rest of the engine; the left-handed
    // perspective maps it straight onto clip space (x right, y up, depth -1 to 1).
    const float fov = math::Clamp(fieldOfView, 0.01f, 179.f) * math::kDegToRad;
    // The projection divides by the near distance's gap to the far one, so the two must differ.
    // Near 0.3 with far 0.1 becomes 0.3 and 0.3003.
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    return glm::perspectiveLH_NO(fov, aspect(), nearPlane, farPlane);
}

Mat4 Camera::viewProjectionMatrix() const {
    return projectionMatrix() * worldToCameraMatrix();
}

Ray Camera::ViewportPointToRay(Vec2 viewportPoint) const {
    const float tanHalf = std::tan(math::Clamp(fieldOfView, 0.01f, 179.f) * 0.5f * math::kDegToRad);
    // Viewport coordinates run from 0 to 1 with the centre at 0.5; this maps them to -1 to 1, so
    // (1, 0.5) becomes (1, 0).
    const Vec2 ndc = viewportPoint * 2.f - Vec2(1.f);
    // Direction in camera space to the point on the plane one unit ahead.
    const Vec3 local(ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1.f);
    const Transform& t = transform();
    const Quat q = t.rotation();
    Ray ray;
    // The local vector has z = 1, so scaling it by the near distance starts the ray on the near
    // plane and not at the eye. With a 90 degree view, aspect 1 and near 0.5, viewport (1, 0.5)
    // starts 0.5 to the right and 0.5 ahead.
    ray.origin = t.position() + q * (local * std::max(nearClipPlane, 0.f));
    ray.direction = glm::normalize(q * local);
    return ray;
}

// Pixel y counts upward from the bottom edge, since nothing flips it on the way to the viewport.
// An axis with no size falls back to the middle of the view.
Ray Camera::ScreenPointToRay(Vec2 screenPoint) const {
    const Vec2 size(static_cast<float>(pixelWidth()), static_cast<float>(pixelHeight()));
    return ViewportPointToRay(Vec2(size.x > 0 ? screenPoint.x / size.x : 0.5f,
                                   size.y > 0 ? screenPoint.y / size.y : 0.5f));
}

Vec3 Camera::WorldToViewportPoint(Vec3 worldPoint) const {
    const Vec3 c = Vec3(worldToCameraMatrix() * Vec4(worldPoint, 1.f));
    const float tanHalf = std::tan(math::Clamp(fieldOfView, 0.01f, 179.f) * 0.5f * math::kDegToRad);
    // A point in the camera's own plane has no projection, so it reports the centre instead of
    // dividing by almost zero. Points behind the camera do get a result, mirrored and with
    // negative z, so callers must check the sign of z.
    if (std::abs(c.z) < 1e-6f) return Vec3(0.5f, 0.5f, c.z);
    const float x = c.x / (c.z * tanHalf * aspect());
    const float y = c.y / (c.z * tanHalf);
    return Vec3(x * 0.5f + 0.5f, y * 0.5f + 0.5f, c.z);
}

Vec3 Camera::WorldToScreenPoint(Vec3 worldPoint) const {
    const Vec3 v = WorldToViewportPoint(worldPoint);
    // Only x and y become pixels; z stays the depth in world units.
    return Vec3(v.x * pixelWidth(), v.y * pixelHeight(), v.z);
}

void Camera::OnEnable() {
    world().EnsureSystem<RenderSystem>().Add(*this);
}
void Camera::OnDisable() {
    if (RenderSystem* rs = world().GetSystem<RenderSystem>()) rs->Remove(*this);
}

bool Camera::DrawsFirstPerson(const Renderer& renderer) const {
    if (renderer.firstPerson) return true;
    const SceneObject* root = firstPersonRoot.Get();
    if (!root) return false;
    // Climbs from the renderer's own object, so the root itself counts as well as anything below
    // it.
    for (const Transform* t = &renderer.transform(); t; t = t->parent())
        if (&t->object() == root) return true;
    return false;
}

WAYMARK_COMPONENT(Camera, "Camera") {
    type.Summary("A point of view; the one on the object tagged MainCamera is what players see.");
    type.Field<&Camera::fieldOfView>("fieldOfView").Doc("Vertical field of view in degrees.");
    type.Field<&Camera::nearClipPlane>("nearClipPlane").Above(0).Doc("Nearest distance drawn.");
    type.Field<&Camera::farClipPlane>("farClipPlane").Above(0).Doc("Farthest distance drawn.");
    type.Field<&Camera::backgroundColor>("backgroundColor").Doc("Colour the view is cleared to.");
    type.Field<&Camera::sky>("sky").Doc(
        "What shows behind everything: Off (the background colour), Gradient or Texture.");
    type.Field<&Camera::skyTopColor>("skyTopColor").Doc("Gradient sky: the colour straight up.");
    type.Field<&Camera::skyHorizonColor>("skyHorizonColor")
        .Doc("Gradient sky: the colour at the horizon.");
    type.Field<&Camera::skyBottomColor>("skyBottomColor")
        .Doc("Gradient sky: the colour straight down.");
    type.Field<&Camera::skyTexture>("skyTexture")
        .Doc("Texture sky: a panorama image, all the way round, the zenith at its top row.");
    type.Field<&Camera::cullingMask>("cullingMask").Doc("Layers this camera draws and sees.");
    type.Field<&Camera::exposure>("exposure")
        .Doc("Brightness multiplier of the lit picture before the tone map.");
    type.Field<&Camera::firstPersonRoot>("firstPersonRoot")
        .Doc(
            "Renderers on this object or below it (a hold point's carried box) are drawn over "
            "the world, never hidden by it.");
}

}  // namespace waymark
