/*
 * Checks which camera counts as the main one, how screen points and world rays convert into each
 * other, and what the render system asks of its drawing backend frame by frame. The camera tests
 * place a camera, set the screen size on the world's RenderSystem and compare the results with
 * directions worked out by hand. The backend tests put a recorder in place of a real renderer,
 * step the world and compare the calls and the logged warnings.
 */
#include <gtest/gtest.h>

#include "support/WorldFixture.h"
#include "waymark/render/Camera.h"
#include "waymark/render/RenderSystem.h"
#include "waymark/render/Renderer.h"

namespace waymark::test {
namespace {

class CameraTest : public WorldFixture {
protected:
    Camera& MakeCamera(const char* name, const char* tag = "MainCamera") {
        SceneObject& o = Create(name);
        o.SetTag(tag);
        return o.AddComponent<Camera>();
    }
};

TEST_F(CameraTest, MainCameraIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(*world), nullptr) << "no camera at all";
    Camera& untagged = MakeCamera("Other", "Untagged");
    EXPECT_EQ(Camera::main(*world), nullptr) << "a camera without the tag is not the main one";
    Camera& first = MakeCamera("First");
    Camera& second = MakeCamera("Second");
    EXPECT_EQ(Camera::main(*world), &first);
    // The two ways out of the selection are tried in turn: a disabled component here, an inactive
    // object below.
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(*world), &second);
    second.object().SetActive(false);
    EXPECT_EQ(Camera::main(*world), nullptr) << "inactive objects do not count";
    first.SetEnabled(true);
    EXPECT_EQ(Camera::main(*world), &first);
    (void)untagged;
}

TEST_F(CameraTest, RayThroughTheScreenCentreIsTheCameraForward) {
    Camera& cam = MakeCamera("Cam");
    cam.transform().SetPosition(Vec3(1.f, 2.f, 3.f));
    // Pitched down and turned right, so that a swapped axis or sign shows.
    cam.transform().SetRotation(math::Euler(20.f, 35.f, 0.f));
    // Half of 800x600 is the point (400, 300) used below, so the screen size must be set before
    // the ray is asked for.
    world->EnsureSystem<RenderSystem>().SetScreenSize(800, 600);
    const Ray ray = cam.ScreenPointToRay(Vec2(400.f, 300.f));
    EXPECT_TRUE(math::Approx(ray.direction, cam.transform().forward()));
    // The ray starts on the near plane, not at the eye.
    EXPECT_TRUE(math::Approx(
        ray.origin, cam.transform().position() + cam.transform().forward() * cam.nearClipPlane));
}

TEST_F(CameraTest, ScreenPointsMapToRaysAndBack) {
    Camera& cam = MakeCamera("Cam");
    cam.fieldOfView = 90.f;
    world->EnsureSystem<RenderSystem>().SetScreenSize(400, 200);
    cam.transform().SetPosition(Vec3(0.f, 1.f, -5.f));
    // With a 90 degree vertical view the top edge of the screen looks 45 degrees up, and with a
    // 2:1 screen the right edge looks out at x = 2 for every unit ahead.
    struct Case {
        Vec2 screen;
        Vec3 direction;
    };
    // Screen y counts up from the bottom, so 200 is the top edge. For the right edge, x = 400 is 1
    // in the range -1 to 1, times the aspect 2, times tan 45 = 1, which gives 2 across for each
    // unit ahead.
    const Case cases[] = {
        {{200.f, 200.f}, glm::normalize(Vec3(0.f, 1.f, 1.f))},
        {{200.f, 0.f}, glm::normalize(Vec3(0.f, -1.f, 1.f))},
        {{400.f, 100.f}, glm::normalize(Vec3(2.f, 0.f, 1.f))},
        {{0.f, 100.f}, glm::normalize(Vec3(-2.f, 0.f, 1.f))},
    };
    for (const Case& c : cases) {
        const Ray ray = cam.ScreenPointToRay(c.screen);
        EXPECT_TRUE(math::Approx(ray.direction, c.direction))
            << c.screen.x << "," << c.screen.y << " gave " << ray.direction.x << ","
            << ray.direction.y << "," << ray.direction.z;
        // Points along the ray must all land on the pixel it came from; 7 is just some distance in
        // front of the camera.
        const Vec3 back = cam.WorldToScreenPoint(ray.At(7.f));
        EXPECT_NEAR(back.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(back.y, c.screen.y, 1e-2f);
        EXPECT_GT(back.z, 0.f);
    }
    // The camera is at z = -5 and looks along +z, so this point lies 5 units behind it, which
    // shows as a negative z.
    EXPECT_LT(cam.WorldToScreenPoint(Vec3(0.f, 1.f, -10.f)).z, 0.f) << "behind the camera";
}

TEST_F(CameraTest, ScreenSizeFollowsTheRenderSystem) {
    Camera& cam = MakeCamera("Cam");
    EXPECT_EQ(cam.pixelWidth(), RenderSystem::kDefaultWidth);
    EXPECT_EQ(cam.pixelHeight(), RenderSystem::kDefaultHeight);
    // The height of 0 is reported as 1, which makes the aspect 640 / 1.
    world->EnsureSystem<RenderSystem>().SetScreenSize(640, 0);
    EXPECT_EQ(cam.pixelHeight(), 1) << "a minimised window must not divide by zero";
    EXPECT_FLOAT_EQ(cam.aspect(), 640.f);
}

}  // namespace
}  // namespace waymark::test

namespace waymark::test {
namespace {

// Records what the render system asks of a drawing backend.
class RecordingBackend : public RenderBackend {
public:
    void Draw(World&, const Camera& camera, int width, int height) override {
        calls.push_back(Concat("Draw ", camera.object().name(), " ", width, "x", height));
    }
    void DrawEmpty(int width, int height) override {
        calls.push_back(Concat("Empty ", width, "x", height));
    }
    // One entry for each call, in order, so a comparison checks the sequence as well as the
    // content.
    std::vector<std::string> calls;
};

class RenderBackendTest : public WorldFixture {};

TEST_F(RenderBackendTest, EachFrameDrawsTheMainCameraAtTheScreenSize) {
    RenderSystem& rs = world->EnsureSystem<RenderSystem>();
    RecordingBackend backend;
    rs.SetBackend(&backend);
    rs.SetScreenSize(300, 200);
    Step(2);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << "a moment without a camera, as while loading";
    SceneObject& eye = Create("Eye");
    eye.SetTag("MainCamera");
    eye.AddComponent<Camera>();
    Step();
    eye.SetActive(false);
    Step(2);
    rs.SetBackend(nullptr);
    // Without a backend this frame leaves no entry: the five expected calls are two empty frames,
    // one drawn and two empty again.
    Step();
    EXPECT_EQ(backend.calls,
              (std::vector<std::string>{"Empty 300x200", "Empty 300x200", "Draw Eye 300x200",
                                        "Empty 300x200", "Empty 300x200"}));
    rs.SetBackend(&backend);
    // A long stretch without a camera, one frame with it, then a second long stretch. The single
    // drawn frame ends the first stretch, so two warnings are due rather than one, and not one for
    // each frame.
    Step(60);
    eye.SetActive(true);
    Step();
    eye.SetActive(false);
    Step(60);
    const auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u) << "once for each stretch of half a second without a camera";
    // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the message free.
    EXPECT_EQ(warnings[0].rfind("No main camera", 0), 0u);
}

TEST_F(RenderBackendTest, HeadlessWorldsLogNothingWithoutACamera) {
    Create("Box").AddComponent<Renderer>();
    Step(3);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

}  // namespace
}  // namespace waymark::test
