// A session played in a window and recorded (`waymark play --record`), then replayed headless
// (`waymark run --input`): the same log, frame for frame, and the same pictures.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "support/RunWaymark.h"
#include "waymark/render/Texture.h"

namespace waymark::test {
namespace {

const std::string kWaymark = "'" WAYMARK_BINARY_DIR "/apps/waymark/waymark'";
const std::string kOut = WAYMARK_BINARY_DIR "/tests/record-";
// The window is driven by a script whose device lines become pushed SDL events, taken by the
// window's own event loop and input backend as a player's are.
const std::string kSession =
    " demo/game.json --scene Interaction --input demo/input/interaction.txt --frames 480";

WaymarkRun Sh(const std::string& command) {
    return RunCommand(
        "cd '" WAYMARK_SOURCE_DIR "' && SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " + command);
}

std::string Read(const std::string& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(RecordReplayTest, AWindowSessionOnTheClockReplaysHeadlessToTheSameLog) {
    const std::string recording = kOut + "clock.txt";
    WaymarkRun played = Sh(kWaymark + " play" + kSession + " --size 320x180 --record " + recording);
    ASSERT_EQ(played.status, 0) << played.output;
    // On the clock, how far a turn or a walk got by a frame depends on the machine's frame rate
    // (offscreen draws without vsync); the replay must match whatever the window did.
    ASSERT_TRUE(played.Has("[frame 30] INFO Door opening")) << played.output;

    const std::string script = Read(recording);
    EXPECT_NE(script.find("\nseed 1\n"), std::string::npos) << script;
    EXPECT_NE(script.find("\nscreen 320 180\n"), std::string::npos) << script;
    EXPECT_NE(script.find("\n30 key down e\n30 key up e\n"), std::string::npos) << script;
    EXPECT_NE(script.find("\n470 mouse down left\n470 mouse up left\n"), std::string::npos);
    EXPECT_NE(script.find("\n240 call \"Locked Door\" DoorSystem Open\n"), std::string::npos);
    EXPECT_NE(script.find("\n480 quit\n"), std::string::npos) << "the replay ends where it did";
    // The clock's frame times, as the window had them.
    std::set<std::string> times;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);)
        if (line.find(" dt ") != std::string::npos) times.insert(line.substr(line.find(" dt ")));
    EXPECT_GT(times.size(), 1u) << script;

    WaymarkRun replayed =
        Sh(kWaymark + " run demo/game.json --scene Interaction --input " + recording);
    EXPECT_EQ(replayed.status, 0) << replayed.output;
    EXPECT_EQ(replayed.output, played.output);
}

TEST(RecordReplayTest, AReplayDrawsWhatTheSameInputDrawsHeadless) {
    // On a fixed frame time the window logs what the script logs headless; its recording, played
    // back, must come to the same pictures as the script itself does, at the same screen size.
    const std::string recording = kOut + "fixed.txt";
    const std::string dt = " --dt 0.016666668";
    WaymarkRun played =
        Sh(kWaymark + " play" + kSession + dt + " --size 320x180 --record " + recording);
    ASSERT_EQ(played.status, 0) << played.output;
    const std::string source = kOut + "source.txt";
    std::ofstream(source) << "screen 320 180\n"
                          << Read(WAYMARK_SOURCE_DIR "/demo/input/interaction.txt");

    const int frames[] = {100, 420};
    std::string shots[2][2];
    const std::string inputs[2] = {recording, source};
    WaymarkRun runs[2];
    for (int i = 0; i < 2; ++i) {
        std::string args =
            " run demo/game.json --scene Interaction --frames 480" + dt + " --input " + inputs[i];
        for (int f = 0; f < 2; ++f) {
            shots[i][f] = kOut + std::to_string(i) + "-" + std::to_string(frames[f]) + ".png";
            args += " --screenshot " + std::to_string(frames[f]) + ":" + shots[i][f];
        }
        runs[i] = Sh(kWaymark + args);
        ASSERT_EQ(runs[i].status, 0) << runs[i].output;
    }
    EXPECT_EQ(runs[0].output, played.output);
    EXPECT_EQ(runs[1].output, played.output);
    Image first[2];
    for (int f = 0; f < 2; ++f) {
        Image replay, direct;
        ASSERT_TRUE(LoadImageFile(shots[0][f], replay).ok());
        ASSERT_TRUE(LoadImageFile(shots[1][f], direct).ok());
        EXPECT_EQ(replay.width, 320);
        EXPECT_EQ(replay.height, 180);
        EXPECT_TRUE(replay.rgba == direct.rgba) << "frame " << frames[f];
        first[f] = std::move(replay);
    }
    EXPECT_FALSE(first[0].rgba == first[1].rgba) << "the player turned between the two";
}

}  // namespace
}  // namespace waymark::test
