/*
 * Gives each test a fresh world and shares one offscreen capture between the tests of a suite. A
 * test adds materials, objects and lights, then calls Shoot, which steps the world one frame and
 * draws it into an image; PixelAt then turns a world point into a pixel of that image by
 * projecting it through a camera.
 */
#pragma once
// A world drawn offscreen: a main camera, materials made in code, renderers and lights placed in
// a few lines, and the pixel where a world point appears. Header-only, so that test programs that
// draw nothing need not link the OpenGL backend.

#include <memory>
#include <string>
#include <vector>

#include "sdl_gl/OffscreenCapture.h"
#include "support/WorldFixture.h"
#include "waymark/render/Camera.h"
#include "waymark/render/Light.h"
#include "waymark/render/Material.h"
#include "waymark/render/RenderSystem.h"
#include "waymark/render/Renderer.h"
#include "waymark/render/Texture.h"

namespace waymark::test {

class GlSceneFixture : public WorldFixture {
protected:
    // A failure here is only stored; Shoot reports it, so tests that never draw can still run
    // where no capture can be made.
    static void SetUpTestSuite() {
        std::string error;
        capture_ = OffscreenCapture::Create(&error).release();
        if (!capture_) setupError_ = error;
    }
    static void TearDownTestSuite() {
        delete capture_;
        capture_ = nullptr;
    }

    GlSceneFixture() {
        world->EnsureSystem<RenderSystem>().SetScreenSize(kWidth, kHeight);
        SceneObject& c = Create("Main Camera");
        c.SetTag("MainCamera");
        camera = &c.AddComponent<Camera>();
        camera->backgroundColor = Color{0.f, 0.f, 1.f, 1.f};
        c.transform().SetPosition(Vec3(0.f, 3.f, -6.f));
        c.transform().LookAt(Vec3(0.f, 0.5f, 0.f));
    }

    Material* MakeMaterial(const char* name, Color color) {
        materials_.push_back(std::make_unique<Material>());
        materials_.back()->SetName(name);
        materials_.back()->color = color;
        // The vector may move its unique_ptrs as it grows, but not the materials, so pointers
        // returned earlier stay valid.
        return materials_.back().get();
    }
    Renderer& Add(const char* name, MeshKind mesh, Vec3 position, Vec3 scale, Material* m) {
        SceneObject& o = Create(name);
        o.transform().SetPosition(position);
        o.transform().SetLocalScale(scale);
        Renderer& r = o.AddComponent<Renderer>();
        r.mesh = mesh;
        r.SetMaterial(m);
        return r;
    }
    /// A light at `position` whose forward axis points at `target`.
    Light& AddLight(const char* name, LightKind kind, Vec3 position, Vec3 target) {
        SceneObject& o = Create(name);
        o.transform().SetPosition(position);
        // An up vector parallel to the view direction gives no orientation, so near-vertical
        // lights use forward. From (0, 5, 0) to the origin the normalized y is -1, beyond 0.99;
        // from (3, 4, 0) it is -0.8 and up is kept. The two points must differ, or there is no
        // direction to normalize.
        o.transform().LookAt(target, std::abs(glm::normalize(target - position).y) > 0.99f
                                         ? math::kForward
                                         : math::kUp);
        Light& l = o.AddComponent<Light>();
        l.kind = kind;
        return l;
    }
    Image Shoot() {
        EXPECT_NE(capture_, nullptr) << setupError_;
        Image image;
        if (!capture_) return image;
        Step();
        std::string error;
        EXPECT_TRUE(capture_->Capture(*world, image, &error)) << error;
        return image;
    }
    /// The pixel where a world point appears.
    static Color PixelAt(const Image& image, const Camera& cam, Vec3 world) {
        const Vec3 s = cam.WorldToScreenPoint(world);
        // Screen y counts up from the bottom and image rows down from the top: in a 180-row image
        // y = 45.7 gives row 180 - 1 - 45 = 134.
        return image.At(static_cast<int>(s.x), image.height - 1 - static_cast<int>(s.y));
    }
    Color PixelAt(const Image& image, Vec3 world) const { return PixelAt(image, *camera, world); }
    static float Brightness(Color c) { return (c.r + c.g + c.b) / 3.f; }

    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;
    static inline OffscreenCapture* capture_ = nullptr;
    static inline std::string setupError_;
    std::vector<std::unique_ptr<Material>> materials_;
    Camera* camera = nullptr;
};

}  // namespace waymark::test
