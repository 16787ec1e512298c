/*
 * Plays a world in an SDL window and checks what the game sees: frame times, resizing, the ways a
 * run ends, links and scripted input. PlayInWindow owns the loop, so observations are gathered
 * from inside it by small components or hooks and compared after it returns. The driver on the
 * camera resizes and ends the run at fixed frame numbers, so the tests that limit the run with
 * maxFrames switch it off. Scripts are handed to the InputScriptPlayer system before the loop
 * starts.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <stdlib.h>

#include <filesystem>
#include <map>

#include "sdl_gl/WindowPlayer.h"
#include "support/WorldFixture.h"
#include "waymark/app/InputScript.h"
#include "waymark/input/InputSystem.h"
#include "waymark/platform/Links.h"
#include "waymark/render/Camera.h"
#include "waymark/render/RenderSystem.h"
#include "waymark/render/Renderer.h"

namespace waymark::test {
namespace {

// Plays the part of a player at the window: resizes it, then closes it (or asks the game to
// quit), noting what the game saw along the way.
class WindowDriver : public Component {
public:
    // Works by its own frame count: the resize is asked for in frame 3 and the size is read in
    // frame 8, which leaves the frames between for the window's new size to reach the render
    // system. Frame 8 also ends the run, by one of two routes.
    void Update() override {
        ++frames;
        if (time().deltaTime <= 0.f) ++framesWithoutTime;
        // The component is given no window, so it takes the one whose GL context is current while
        // the frame runs.
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        if (frames == 3) SDL_SetWindowSize(window, 320, 200);
        if (frames == 8) {
            const RenderSystem& rs = *world().GetSystem<RenderSystem>();
            width = rs.screenWidth();
            height = rs.screenHeight();
            if (quitFromGame) {
                world().RequestQuit();
                return;
            }
            // Imitates the user closing the window. The event carries the window's id and goes
            // through SDL's queue, so the loop meets it as it would a real one, after this frame's
            // update has finished.
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_CLOSE;
            e.window.windowID = SDL_GetWindowID(window);
            SDL_PushEvent(&e);
        }
    }
    int frames = 0;
    int framesWithoutTime = 0;
    int width = 0, height = 0;
    bool quitFromGame = false;
};
WAYMARK_COMPONENT(WindowDriver, "TestWindowDriver") {}

class WindowPlayerTest : public WorldFixture {
protected:
    WindowPlayerTest() {
        SceneObject& cam = Create("Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>();
        driver = &cam.AddComponent<WindowDriver>();
        SceneObject& box = Create("Box");
        box.transform().SetPosition(Vec3(0.f, 0.f, 4.f));
        box.AddComponent<Renderer>();
    }
    WindowDriver* driver = nullptr;
};

// The window opens at 200 x 100 and the driver changes it to 320 x 200, so the sizes read in frame
// 8 can only match if the resize was followed. The box stands at z 4, in front of the camera, and
// its visibility is still set after the window has gone.
TEST_F(WindowPlayerTest, RunsRealFramesFollowsResizingAndEndsWhenTheWindowCloses) {
    WindowPlayOptions options;
    options.width = 200;
    options.height = 100;
    EXPECT_EQ(PlayInWindow(*world, options), 0);
    EXPECT_EQ(driver->frames, 8) << "the close ends the loop before another frame";
    EXPECT_EQ(driver->framesWithoutTime, 0) << "frames advance by real time";
    EXPECT_EQ(driver->width, 320);
    EXPECT_EQ(driver->height, 200);
    EXPECT_EQ(world->GetSystem<RenderSystem>()->backend(), nullptr) << "the backend is detached";
    EXPECT_TRUE(world->FindObject("Box")->GetComponent<Renderer>()->isVisible());
}

TEST_F(WindowPlayerTest, EndsWhenTheGameQuits) {
    driver->quitFromGame = true;
    EXPECT_EQ(PlayInWindow(*world, WindowPlayOptions{}), 0);
    EXPECT_EQ(driver->frames, 8);
}

// Opens a link on its first frame, then closes the window.
class LinkOpener : public Component {
public:
    void Update() override {
        opened = Links::Open("https://example.org/help");
        world().RequestQuit();
    }
    // Starts as true so that a false afterwards proves that Update ran and that the link was
    // refused.
    bool opened = true;
};
WAYMARK_COMPONENT(LinkOpener, "TestLinkOpener") {}

// SDL hands the link to a helper program in a child process and reports success whether or not
// the program exists; a machine without one must hear that the link did not open.
TEST_F(WindowPlayerTest, LinkWithNoProgramToOpenItIsOneWarning) {
    const std::filesystem::path empty =
        std::filesystem::path(testing::TempDir()) / "waymark-no-opener";
    // An empty directory as the whole search path guarantees that no opener is found, whatever the
    // machine has installed.
    std::filesystem::create_directories(empty);
    // Copied into a string before setenv, because the pointer getenv returns may not survive a
    // change to the environment.
    const std::string path = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", empty.c_str(), 1);
    // The opener quits in its first frame, long before the driver would act in its third.
    auto& opener = Create("Web").AddComponent<LinkOpener>();
    EXPECT_EQ(PlayInWindow(*world, WindowPlayOptions{}), 0);
    // Restored before the results are checked. The expectation above does not stop the test on
    // failure, so this line is reached either way.
    setenv("PATH", path.c_str(), 1);
    EXPECT_FALSE(opener.opened);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"cannot open link https://example.org/help: no program "
                                        "to open links is installed (xdg-open)"}));
    EXPECT_TRUE(Errors().empty());
}

// Notes, frame by frame, what the input system saw after its sample.
class InputRecorder : public Component {
public:
    void Update() override {
        const InputSystem& in = *world().GetSystem<InputSystem>();
        Seen s;
        s.frame = time().frameCount;
        s.wHeld = in.IsHeld(Key::W);
        s.ePressed = in.WasPressedThisFrame(Key::E);
        s.mouseDelta = in.mouseDelta();
        s.touches = static_cast<int>(in.touches().size());
        // The position is read only when a touch exists; otherwise touchAt keeps its zero default.
        if (s.touches) s.touchAt = in.touches()[0].position;
        seen.push_back(s);
    }
    struct Seen {
        uint64_t frame = 0;
        bool wHeld = false, ePressed = false;
        Vec2 mouseDelta{0.f}, touchAt{0.f};
        int touches = 0;
    };
    std::vector<Seen> seen;
};
WAYMARK_COMPONENT(InputRecorder, "TestInputRecorder") {}

// Counts the events that pass through SDL's queue.
int CountEvent(void* counts, SDL_Event* e) {
    auto& c = *static_cast<std::map<Uint32, int>*>(counts);
    ++c[e->type];
    return 0;
}

TEST_F(WindowPlayerTest, AScriptsDeviceLinesArriveAsWindowEventsInTheirOwnFrame) {
    InputScript script;
    std::vector<InputScriptError> errors;
    // The leading number on each script line is the frame it acts in.
    ASSERT_TRUE(
        script.Parse("2 key tap e\n3 key down w\n4 mouse move 10 -5\n5 key up w\n"
                     "6 touch down 0 100 50\n7 touch up 0\n7 mouse to 30 20\n",
                     errors));
    world->AddSystem<InputScriptPlayer>().Play(std::move(script));
    auto& recorder = world->FindObject("Camera")->AddComponent<InputRecorder>();
    std::map<Uint32, int> counts;
    WindowPlayOptions options;
    options.width = 200;
    options.height = 100;
    options.maxFrames = 7;
    // A fixed step makes the clock independent of how fast the machine draws.
    options.fixedFrameTime = 0.02f;
    driver->SetEnabled(false);  // this test closes nothing and resizes nothing
    SDL_AddEventWatch(&CountEvent, &counts);
    EXPECT_EQ(PlayInWindow(*world, options), 0);
    // Removed with the same function and pointer it was added with, while the map is still alive.
    SDL_DelEventWatch(&CountEvent, &counts);

    // The tap of e gives one key down and one key up, and w adds one of each in frames 3 and 5.
    // The two motions are the relative move and the move to a point.
    EXPECT_EQ(counts[SDL_KEYDOWN], 2);
    EXPECT_EQ(counts[SDL_KEYUP], 2);
    EXPECT_EQ(counts[SDL_MOUSEMOTION], 2);
    EXPECT_EQ(counts[SDL_FINGERDOWN], 1);
    EXPECT_EQ(counts[SDL_FINGERUP], 1);
    ASSERT_EQ(recorder.seen.size(), 7u);
    for (const auto& s : recorder.seen) {
        SCOPED_TRACE(s.frame);
        EXPECT_EQ(s.ePressed, s.frame == 2) << "a tap is a press of its own frame";
        EXPECT_EQ(s.wHeld, s.frame == 3 || s.frame == 4);
        // y up, as scripted; `mouse to` moves on from where the pointer was, as headless.
        const Vec2 delta = s.frame == 4   ? Vec2(10.f, -5.f)
                           : s.frame == 7 ? Vec2(20.f, 25.f)
                                          : Vec2(0.f);
        EXPECT_EQ(s.mouseDelta, delta);
        // A touch lifted in frame 7 is still listed in that frame, so the game can see it end.
        EXPECT_EQ(s.touches, s.frame == 6 || s.frame == 7 ? 1 : 0);
        if (s.frame == 6) {
            EXPECT_EQ(s.touchAt, Vec2(100.f, 50.f)) << "pixels, y up";
        }
    }
    EXPECT_NEAR(world->time().time, 0.14, 1e-5) << "seven frames of the fixed frame time";
}

// F5 is the hot reload key: each press reaches the hook once, held or tapped.
TEST_F(WindowPlayerTest, F5CallsTheReloadHookOncePerPress) {
    InputScript script;
    std::vector<InputScriptError> errors;
    ASSERT_TRUE(script.Parse("2 key tap f5\n4 key down f5\n5 key up f5\n", errors));
    world->AddSystem<InputScriptPlayer>().Play(std::move(script));
    std::vector<uint64_t> reloads;
    int frames = 0;
    WindowPlayOptions options;
    options.width = 200;
    options.height = 100;
    options.maxFrames = 6;
    options.fixedFrameTime = 0.02f;
    // Records the world's frame number at the moment of the call. The key held from frame 4 into
    // frame 5 must therefore add 4 but not 5.
    options.onReloadKey = [&] { reloads.push_back(world->time().frameCount); };
    options.beforeFrame = [&] { ++frames; };
    driver->SetEnabled(false);
    EXPECT_EQ(PlayInWindow(*world, options), 0);
    EXPECT_EQ(reloads, (std::vector<uint64_t>{2, 4})) << "the tap, then the held key once";
    EXPECT_EQ(frames, 6);
}

// `waymark play --touch`: the left mouse button is a finger, scripted or real.
TEST_F(WindowPlayerTest, WithTheMouseAsAFingerAScriptedLeftButtonTouches) {
    InputScript script;
    std::vector<InputScriptError> errors;
    ASSERT_TRUE(
        script.Parse("2 mouse to 50 40\n3 mouse down left\n4 mouse move 10 0\n"
                     "5 mouse up left\n",
                     errors));
    world->AddSystem<InputScriptPlayer>().Play(std::move(script));
    auto& recorder = world->FindObject("Camera")->AddComponent<InputRecorder>();
    WindowPlayOptions options;
    options.width = 200;
    options.height = 100;
    options.maxFrames = 6;
    options.fixedFrameTime = 0.02f;
    // Moving the pointer in frame 2 with the button up makes no touch. The press in frame 3 starts
    // one at 50, 40, and the move by 10 in frame 4 drags it to 60, 40. It is still listed in frame
    // 5, when the button is released, and gone in frame 6.
    options.mouseAsTouch = true;
    driver->SetEnabled(false);
    EXPECT_EQ(PlayInWindow(*world, options), 0);
    ASSERT_EQ(recorder.seen.size(), 6u);
    for (const auto& s : recorder.seen) {
        SCOPED_TRACE(s.frame);
        EXPECT_EQ(s.touches, s.frame >= 3 && s.frame <= 5 ? 1 : 0) << "down, moved, lifted";
        if (s.frame == 3) {
            EXPECT_EQ(s.touchAt, Vec2(50.f, 40.f));
        }
        if (s.frame == 4) {
            EXPECT_EQ(s.touchAt, Vec2(60.f, 40.f));
        }
    }
}

}  // namespace
}  // namespace waymark::test
