#include <gtest/gtest.h>

#include <SDL.h>
#include <stdlib.h>

#include <filesystem>

#include "support/WorldFixture.h"
#include "waymark/app/Links.h"
#include "waymark/render/Camera.h"
#include "waymark/render/RenderSystem.h"
#include "waymark/render/Renderer.h"
#include "waymark/render/gl/WindowPlayer.h"

namespace waymark::test {
namespace {

// Plays the part of a player at the window: resizes it, then closes it (or asks the game to
// quit), noting what the game saw along the way.
class WindowDriver : public Component {
public:
    void Update() override {
        ++frames;
        if (time().deltaTime <= 0.f) ++framesWithoutTime;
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
    bool opened = true;
};
WAYMARK_COMPONENT(LinkOpener, "TestLinkOpener") {}

// SDL hands the link to a helper program in a child process and reports success whether or not
// the program exists; a machine without one must hear that the link did not open.
TEST_F(WindowPlayerTest, LinkWithNoProgramToOpenItIsOneWarning) {
    const std::filesystem::path empty =
        std::filesystem::path(testing::TempDir()) / "waymark-no-opener";
    std::filesystem::create_directories(empty);
    const std::string path = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", empty.c_str(), 1);
    auto& opener = Create("Web").AddComponent<LinkOpener>();
    EXPECT_EQ(PlayInWindow(*world, WindowPlayOptions{}), 0);
    setenv("PATH", path.c_str(), 1);
    EXPECT_FALSE(opener.opened);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"cannot open link https://example.org/help: no program "
                                        "to open links is installed (xdg-open)"}));
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace waymark::test
