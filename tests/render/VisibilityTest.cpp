/*
 * Checks when a renderer counts as seen by a camera and when its object's listeners hear of a
 * change. The fixture sets up one main camera, and each test adds boxes carrying a probe that
 * counts notifications. After stepping frames, a test compares the renderer's own flag with those
 * counts. The counts are running totals for a box's whole life, so an unchanged number after
 * further frames means that no new notification was sent.
 */
#include <gtest/gtest.h>

#include "support/WorldFixture.h"
#include "waymark/render/Camera.h"
#include "waymark/render/RenderSystem.h"
#include "waymark/render/Renderer.h"
#include "waymark/render/VisibilityListener.h"

namespace waymark::test {
namespace {

// Counts the visibility notifications its object receives.
class VisibilityProbe : public Component, public VisibilityListener {
public:
    void OnBecameVisible() override {
        ++visible;
        // Changes the renderer from inside the notification itself, so the loss of visibility has
        // to be picked up by a later frame rather than during this call.
        if (disableRendererOnVisible) GetComponent<Renderer>()->SetEnabled(false);
    }
    void OnBecameInvisible() override { ++invisible; }
    int visible = 0;
    int invisible = 0;
    bool disableRendererOnVisible = false;
};

WAYMARK_COMPONENT(VisibilityProbe, "TestVisibilityProbe") {}

class VisibilityTest : public WorldFixture {
protected:
    VisibilityTest() {
        SceneObject& c = Create("Camera");
        c.SetTag("MainCamera");
        camera = &c.AddComponent<Camera>();
    }
    SceneObject& MakeBox(Vec3 position, Vec3 scale = Vec3(1.f)) {
        SceneObject& o = Create("Box");
        o.transform().SetPosition(position);
        o.transform().SetLocalScale(scale);
        o.AddComponent<Renderer>();
        // Points at the newest box only. Once that box is destroyed, the pointer must not be used
        // until MakeBox has run again.
        probe = &o.AddComponent<VisibilityProbe>();
        return o;
    }
    Camera* camera = nullptr;
    VisibilityProbe* probe = nullptr;
};

TEST_F(VisibilityTest, ObjectBehindTheCameraIsInvisibleAndTurningTowardItMakesItVisibleOnce) {
    SceneObject& box = MakeBox(Vec3(0.f, 0.f, -10.f));
    Step(3);
    EXPECT_FALSE(box.GetComponent<Renderer>()->isVisible());
    EXPECT_EQ(probe->visible, 0);
    EXPECT_EQ(probe->invisible, 0) << "never seen, so never unseen";

    // A half turn faces the box at z -10. Stepping three frames while it stays in view shows that
    // the notification marks the change and is not repeated for each visible frame.
    camera->transform().SetEulerAngles(Vec3(0.f, 180.f, 0.f));
    Step(3);
    EXPECT_TRUE(box.GetComponent<Renderer>()->isVisible());
    EXPECT_EQ(probe->visible, 1);
    EXPECT_EQ(probe->invisible, 0);

    camera->transform().SetEulerAngles(Vec3(0.f, 90.f, 0.f));
    Step(2);
    EXPECT_EQ(probe->visible, 1);
    EXPECT_EQ(probe->invisible, 1);
}

TEST_F(VisibilityTest, BoundsAgainstTheViewVolume) {
    struct Case {
        const char* what;
        Vec3 position;
        Vec3 scale;
        bool visible;
    };
    // The camera sits at the origin looking along +z with a 60 degree vertical view.
    const Case cases[] = {
        {"ahead", {0.f, 0.f, 5.f}, {1.f, 1.f, 1.f}, true},
        {"behind", {0.f, 0.f, -5.f}, {1.f, 1.f, 1.f}, false},
        {"beyond the far plane", {0.f, 0.f, 1100.f}, {1.f, 1.f, 1.f}, false},
        {"above the view", {0.f, 10.f, 5.f}, {1.f, 1.f, 1.f}, false},
        {"mostly above but reaching into the view", {0.f, 10.f, 5.f}, {1.f, 15.f, 1.f}, true},
        {"around the camera", {0.f, 0.f, 0.f}, {4.f, 4.f, 4.f}, true},
    };
    // At depth 5 a 60 degree view reaches up 5 * tan(30), about 2.89. A unit box centred at y 10
    // starts at 9.5 and misses it, while one 15 high starts at 2.5 and reaches in. Each box is
    // destroyed before the next case.
    for (const Case& c : cases) {
        SceneObject& box = MakeBox(c.position, c.scale);
        Step();
        EXPECT_EQ(box.GetComponent<Renderer>()->isVisible(), c.visible) << c.what;
        EXPECT_EQ(probe->visible, c.visible ? 1 : 0) << c.what;
        world->Destroy(box);
        Step();
    }
}

TEST_F(VisibilityTest, CullingMaskAndDisabledCamerasSeeNothing) {
    SceneObject& box = MakeBox(Vec3(0.f, 0.f, 5.f));
    box.SetLayer(4);
    camera->cullingMask = LayerMask::Of(0);
    Step();
    EXPECT_EQ(probe->visible, 0) << "layer outside the camera's mask";
    camera->cullingMask = LayerMask::All();
    Step();
    EXPECT_EQ(probe->visible, 1);
    camera->SetEnabled(false);
    Step();
    EXPECT_EQ(probe->invisible, 1) << "no camera left to see it";
}

TEST_F(VisibilityTest, ARendererThatStopsDrawingBecomesInvisible) {
    SceneObject& box = MakeBox(Vec3(0.f, 0.f, 5.f));
    probe->disableRendererOnVisible = true;
    Step();
    EXPECT_EQ(probe->visible, 1);
    EXPECT_EQ(probe->invisible, 0) << "changes made by a notification wait for the next frame";
    Step();
    EXPECT_EQ(probe->invisible, 1);
    // With the renderer still disabled, further frames must send neither notification again.
    Step(2);
    EXPECT_EQ(probe->visible, 1);
    EXPECT_EQ(probe->invisible, 1);

    // Destroying a visible object sends nothing to its dying components and leaves no
    // dangling entry behind.
    probe->disableRendererOnVisible = false;
    box.GetComponent<Renderer>()->SetEnabled(true);
    Step();
    EXPECT_EQ(probe->visible, 2);
    world->Destroy(box);
    Step(2);
    EXPECT_TRUE(world->GetSystem<RenderSystem>()->renderers().empty());
}

}  // namespace
}  // namespace waymark::test
