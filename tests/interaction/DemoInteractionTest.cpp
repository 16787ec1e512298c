/*
 * Plays the demo's interaction scene at 60 frames a second and checks it at chosen frames, by
 * counting log lines, looking up objects and, in one test, reading pixels of a rendered picture.
 * Two tests let the input script act, so their frame numbers depend on the timing in that script.
 * The last one starts without a script and sends its own touches. StepTo and the frames counter
 * are the shared clock for all of them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "sdl_gl/OffscreenCapture.h"
#include "support/DemoSession.h"
#include "waymark/app/InputScript.h"
#include "waymark/core/Log.h"
#include "waymark/game/interaction/DoorSystem.h"
#include "waymark/input/InputSystem.h"
#include "waymark/render/Camera.h"
#include "waymark/render/Material.h"
#include "waymark/render/RenderSystem.h"
#include "waymark/render/Renderer.h"
#include "waymark/scenes/GameSession.h"

namespace waymark::test {
namespace {

// The demo's interaction scene played from its input script, the way `waymark run` plays it.
class DemoInteractionTest : public ::testing::Test {
protected:
    DemoInteractionTest() {}
    ~DemoInteractionTest() override {}

    void Open() { ASSERT_TRUE(StartDemo(session, "Interaction", "interaction.txt")); }
    // Takes an absolute frame number, not a number of steps. A frame already reached does nothing,
    // so the checkpoints of a test have to be in rising order.
    void StepTo(int frame) {
        while (frames < frame) {
            session.Step(1.f / 60.f);
            ++frames;
        }
    }
    SceneObject* Find(const char* path) { return session.world().FindObject(path); }
    // Counts whole lines equal to the text, from the start of the test and not since the last
    // checkpoint.
    size_t Count(const std::string& text) {
        auto lines = log.Texts(LogLevel::Info);
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), text));
    }

    // Declared before the session, so it is created first and destroyed last, and it can still
    // take lines written while the session closes.
    MemoryLogSink log;
    GameSession session;
    int frames = 0;
};

TEST_F(DemoInteractionTest, TheScriptedRunUsesEveryObject) {
    Open();
    StepTo(2);
    EXPECT_EQ(Count("Prompt shown"), 1u);
    EXPECT_EQ(Count("Switch highlighted"), 1u);
    EXPECT_TRUE(Find("CameraHolder/Use Prompt")->activeSelf());
    EXPECT_TRUE(Find("Switch/Glow")->activeSelf());

    StepTo(140);  // E at frame 30: the door swings away from the player, into +z
    auto& door = *Find("Door")->GetComponent<game::DoorSystem>();
    EXPECT_EQ(door.targetAngle(), -90.f);
    Vec3 leaf = Find("Door/Leaf")->transform().position();
    // The closed leaf has its middle at z 5, as the check after frame 200 shows, so 5.8 means that
    // it has really swung through.
    EXPECT_GT(leaf.z, 5.8f) << "the leaf's middle lies past the door line";
    StepTo(200);
    EXPECT_EQ(Count("Door closing"), 1u);
    EXPECT_NEAR(Find("Door/Leaf")->transform().position().z, 5.f, 0.05f);

    StepTo(300);
    EXPECT_EQ(Count("OnDoorLocked"), 1u);
    EXPECT_EQ(Count("Locked Door unlocked"), 1u);
    EXPECT_EQ(Count("Locked Door opening"), 1u);

    StepTo(350);  // the box in the hand
    // Finding the crate under this path is itself the check that it was parented to the hold
    // point.
    SceneObject* crate = Find("CameraHolder/Hold Point/Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_NEAR(crate->transform().lossyScale().x, 1.f, 1e-4f);
    StepTo(460);  // dropped at 400: back to its own scale, on the floor
    // Looked up again because the drop changes its path. Its scale must go from 1 in the hand back
    // to 0.8.
    crate = Find("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_NEAR(crate->transform().lossyScale().x, 0.8f, 1e-4f);
    // The 60 frames since the drop give it one second to fall.
    EXPECT_LT(crate->transform().position().y, 0.3f);

    StepTo(630);  // the tool, carried into the west wall, stays on the room's side of it
    EXPECT_EQ(Count("Tool taken"), 1u);
    Vec3 tool = Find("Wrench")->transform().position();
    // The two bounds catch opposite failures: a tool that went through the wall falls below the
    // first, and one that was not carried far enough stays above the second.
    EXPECT_GT(tool.x, -5.85f + 0.05f);
    EXPECT_LT(tool.x, -5.0f) << "it did reach the wall";
    EXPECT_NEAR(tool.y, Find("CameraHolder/Tool Point")->transform().position().y, 0.2f);

    StepTo(700);
    EXPECT_EQ(Count("Workshop done"), 1u);
    SceneObject* cart = Find("Cart");
    EXPECT_GT(cart->transform().position().x, 0.2f) << "moving";
    EXPECT_NE(Find("Cart/Ball Template(Clone)"), nullptr) << "spawned under the cart";
    EXPECT_NE(Find("Cart/Rider"), nullptr) << "parented";
    EXPECT_EQ(Find("Junk"), nullptr) << "destroyed";
    EXPECT_FALSE(Find("Lamp")->activeSelf());
    EXPECT_EQ(Count("OnStart raised"), 1u) << "not again after reactivation";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Texts(LogLevel::Error).front();
}

TEST_F(DemoInteractionTest, ScreenshotShowsTheDoorOpenAtFrame140) {
    Open();
    // Set before the capture because pixel() below uses the camera's projection to index into the
    // image, so both have to work with the same size.
    session.world().EnsureSystem<RenderSystem>().SetScreenSize(640, 360);
    StepTo(140);
    std::string error;
    auto capture = OffscreenCapture::Create(&error);
    ASSERT_NE(capture, nullptr) << error;
    Image image;
    ASSERT_TRUE(capture->Capture(session.world(), image, &error)) << error;
    const Camera* cam = Camera::main(session.world());
    ASSERT_NE(cam, nullptr);
    auto pixel = [&](Vec3 p) {
        const Vec3 s = cam->WorldToScreenPoint(p);
        // Screen y counts up from the bottom and image rows count down from the top, so in an
        // image 360 high screen y 0 is row 359.
        return image.At(static_cast<int>(s.x), image.height - 1 - static_cast<int>(s.y));
    };
    // Adds up the differences of red, green and blue; alpha is left out.
    auto near = [](Color a, Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.05f;
    };
    // Where the closed leaf stood, the open doorway shows the floor beyond; the open leaf's
    // face shows beside the hinge.
    const Color floor = Find("Floor/Visual")->GetComponent<Renderer>()->material()->color;
    const Color brass = Find("Door/Leaf/Visual")->GetComponent<Renderer>()->material()->color;
    // This point lies at z 5, in the plane of the closed leaf, and would show brass if the door
    // had stayed shut.
    Color gap = pixel(Vec3(0.3f, 0.4f, 5.f));
    EXPECT_FALSE(near(gap, brass)) << gap.r << " " << gap.g << " " << gap.b;
    EXPECT_GT(gap.g, gap.b) << "the floor's green through the doorway";
    (void)floor;
    // Lighting changes the brightness of the turned leaf, so only the order of red and blue is
    // compared, not the material's colour.
    Color side = pixel(Vec3(-1.f, 1.25f, 6.f));
    EXPECT_GT(side.r, side.b) << "the brass leaf, turned away: " << side.r << " " << side.b;
}

}  // namespace
}  // namespace waymark::test

namespace waymark::test {
namespace {

TEST_F(DemoInteractionTest, ATapOnTheSwitchOpensTheDoorAndATapOnTheBoxPicksItUp) {
    ASSERT_TRUE(StartDemo(session, "Interaction"));
    World& world = session.world();
    world.EnsureSystem<RenderSystem>().SetScreenSize(640, 360);
    auto& input = world.EnsureSystem<InputSystem>();
    // Touches are given in the pixels that WorldToScreenPoint returns, so input and rendering need
    // the same screen size.
    input.SetScreenSize(Vec2(640, 360));
    StepTo(5);
    // Aims at the place where the object appears on screen now, and holds the finger for 3 frames,
    // 0.05 s. The target frame is worked out from the current count, so taps can follow each
    // other.
    auto tapAt = [&](Vec3 p) {
        const Vec3 s = Camera::main(world)->WorldToScreenPoint(p);
        input.TouchDown(7, Vec2(s.x, s.y));
        StepTo(frames + 3);
        input.TouchUp(7, Vec2(s.x, s.y));
        StepTo(frames + 3);
    };
    tapAt(Find("Switch")->transform().position());
    EXPECT_EQ(Count("Door opening"), 1u);
    tapAt(Find("Crate")->transform().position());
    EXPECT_EQ(Count("Picked up"), 1u);
    input.TouchDown(7, Vec2(320, 180));  // a long press is no tap
    // 30 frames are half a second, too long for a tap, so the door opened above must not be used
    // again.
    StepTo(frames + 30);
    input.TouchUp(7, Vec2(320, 180));
    StepTo(frames + 3);
    EXPECT_EQ(Count("Door closing"), 0u);
}

}  // namespace
}  // namespace waymark::test
