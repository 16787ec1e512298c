// `run --watch` and `run --stats`, as a test writer uses them: values and figures read from the
// log of a headless run; and the console of a window taking the keys from the player.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/RunWaymark.h"

namespace waymark::test {
namespace {

std::vector<std::string> LinesWith(const std::string& output, const std::string& part) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < output.size()) {
        size_t end = output.find('\n', at);
        if (end == std::string::npos) end = output.size();
        const std::string line = output.substr(at, end - at);
        if (line.find(part) != std::string::npos) out.push_back(line);
        at = end + 1;
    }
    return out;
}

TEST(WatchStatsCommandTest, WatchLogsAValueWhenItChanges) {
    const WaymarkRun r = RunWaymark(
        "run demo/game.json --scene Walk --input demo/input/walk.txt --frames 400 "
        "--watch Player.Transform.position --watch Player.PlayerControlerManager.PlayerState "
        "--watch Player.PlayerControlerManager.PlayerState");
    ASSERT_EQ(r.status, 0) << r.output;
    const auto states = LinesWith(r.output, "Watch Player.PlayerControlerManager.PlayerState: ");
    ASSERT_GE(states.size(), 2u) << r.output;  // one watch for both options, and it changed
    EXPECT_EQ(
        states[0].rfind("[frame 1] INFO Watch Player.PlayerControlerManager.PlayerState: \"", 0),
        0u)
        << states[0];
    for (size_t i = 1; i < states.size(); ++i)
        EXPECT_NE(states[i], states[i - 1]);
    // The player stands until the walk starts at frame 10, then walks: a line each frame it moves.
    const auto places = LinesWith(r.output, "Watch Player.Transform.position: (");
    ASSERT_GT(places.size(), 100u) << r.output;
    float x = 0, y = 0, z = 0;
    int end = 0;
    const std::string place = places.back().substr(places.back().find(": (") + 2);
    EXPECT_EQ(std::sscanf(place.c_str(), "(%f, %f, %f)%n", &x, &y, &z, &end), 3) << place;
    EXPECT_EQ(static_cast<size_t>(end), place.size()) << place;
    EXPECT_GT(z, 5.f) << place;  // walked forward
}

TEST(WatchStatsCommandTest, StatsLogTheFiguresEveryNFrames) {
    const WaymarkRun r = RunWaymark("run demo/game.json --scene physics --frames 130 --stats 60");
    ASSERT_EQ(r.status, 0) << r.output;
    const auto stats = LinesWith(r.output, "Stats frames ");
    ASSERT_EQ(stats.size(), 2u) << r.output;
    // "[frame 60] INFO Stats frames 1-60: frame 0.41 ms (max 0.95 ms), draw calls 0, ..."
    struct Figures {
        unsigned frame = 0, first = 0, last = 0, draws = 9, objects = 0, bodies = 0;
    };
    auto read = [](const std::string& text, Figures& f) {
        double ms = 0, max = 0;
        unsigned agents = 0, sounds = 0;
        int end = 0;
        const int n = std::sscanf(text.c_str(),
                                  "[frame %u] INFO Stats frames %u-%u: frame %lf ms (max %lf ms), "
                                  "draw calls %u, objects %u, physics bodies %u, agents %u, "
                                  "sounds %u%n",
                                  &f.frame, &f.first, &f.last, &ms, &max, &f.draws, &f.objects,
                                  &f.bodies, &agents, &sounds, &end);
        return n == 10 && static_cast<size_t>(end) == text.size() && ms <= max;
    };
    Figures f;
    ASSERT_TRUE(read(stats[0], f)) << stats[0];
    EXPECT_EQ(f.frame, 60u);
    EXPECT_EQ(f.first, 1u);
    EXPECT_EQ(f.last, 60u);
    EXPECT_EQ(f.draws, 0u);  // headless: nothing drawn
    EXPECT_GT(f.objects, 0u);
    EXPECT_GT(f.bodies, 0u);  // the physics demo's ball
    ASSERT_TRUE(read(stats[1], f)) << stats[1];
    EXPECT_EQ(f.first, 61u);
    EXPECT_EQ(f.last, 120u);
}

TEST(WatchStatsCommandTest, BadWatchesAndStatsAreBadUsage) {
    struct Case {
        const char* args;
        const char* message;
    } cases[] = {
        {"--watch Player.Transform", "--watch: expected Object.Component.field"},
        {"--watch Player.PlayerControlerManger.canMove",
         "--watch: unknown component type \"PlayerControlerManger\"; did you mean "
         "\"PlayerControlerManager\"?"},
        {"--watch Player.Transform.postion", "did you mean \"position\"?"},
        {"--stats 0", "--stats needs a number of frames, 1 or more"},
        {"--stats", "--stats needs a value"},
    };
    for (const Case& c : cases) {
        const WaymarkRun r = RunWaymark(std::string("run demo/game.json --scene Walk ") + c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
        EXPECT_TRUE(r.Has(c.message)) << c.args << "\n" << r.output;
    }
    // A watch of an object that is not there says so once, and the run goes on.
    const WaymarkRun r =
        RunWaymark("run demo/game.json --scene Walk --frames 30 --watch Nobody.Transform.position");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(LinesWith(r.output, "Watch Nobody").size(), 1u) << r.output;
    EXPECT_TRUE(
        r.Has("[frame 1] INFO Watch Nobody.Transform.position: no object at path "
              "\"Nobody\""))
        << r.output;
}

// In a window, the console opened by backquote takes the keys: W held while it is open does not
// walk the player, while the same script headless walks (the console is the window's).
TEST(WatchStatsCommandTest, TheWindowsConsoleTakesTheKeysWhileOpen) {
    const std::string script = std::string(WAYMARK_BINARY_DIR) + "/console-keys.txt";
    {
        FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(
            "5 key tap backquote\n20 key down w\n60 key up w\n70 key tap f1\n"
            "75 key tap f3\n80 where Player\n",
            f);
        std::fclose(f);
    }
    const std::string args = " demo/game.json --scene Walk --frames 90 --dt 0.016666668 --input " +
                             script + " --watch Player.PlayerControlerManager.isMoving";
    const WaymarkRun headless = RunWaymark("run" + args);
    const WaymarkRun window =
        RunCommand("cd '" WAYMARK_SOURCE_DIR
                   "' && SDL_VIDEODRIVER=offscreen "
                   "ALSOFT_DRIVERS=null '" WAYMARK_BINARY_DIR "/apps/waymark/waymark' play" +
                   args + " --size 320x180");
    ASSERT_EQ(window.status, 0) << window.output;
    EXPECT_TRUE(headless.Has("Watch Player.PlayerControlerManager.isMoving: true"))
        << headless.output;
    EXPECT_FALSE(window.Has("Watch Player.PlayerControlerManager.isMoving: true")) << window.output;
    EXPECT_TRUE(window.Has("[frame 80] INFO Where: Player at")) << window.output;
}

}  // namespace
}  // namespace waymark::test
