// Two runs of the demo's walkthrough with the same seed and script print the same log and take
// the same pictures, byte for byte; the seed is what the hound's growls are drawn from.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/RunWaymark.h"

namespace waymark::test {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(WalkthroughRepeatTest, SameSeedAndScriptGiveTheSameLogAndPictures) {
    // The yard with the prompt, the carried crate, the hound in the hall, the ending.
    const int frames[] = {240, 800, 1665, 2250};
    auto run = [&](const std::string& tag) {
        std::string args = "run demo/game.json --input demo/input/walkthrough.txt --seed 9 "
                           "--frames 3000 --trace";
        for (int f : frames)
            args += " --screenshot " + std::to_string(f) + ":" WAYMARK_BINARY_DIR "/tests/walk-" +
                    tag + "-" + std::to_string(f) + ".png";
        return RunWaymark(args);
    };
    const WaymarkRun a = run("a"), b = run("b");
    ASSERT_EQ(a.status, 0) << a.output;
    ASSERT_EQ(b.status, 0) << b.output;
    EXPECT_TRUE(a.Has("INFO Quit pressed")) << a.output;
    EXPECT_TRUE(a.Has("TRACE sound growl")) << "the hound's random growls are in the log";
    EXPECT_EQ(a.output, b.output) << "nothing measured by the clock is in the log";
    for (int f : frames) {
        const std::string pa = ReadFile(WAYMARK_BINARY_DIR "/tests/walk-a-" + std::to_string(f) + ".png");
        const std::string pb = ReadFile(WAYMARK_BINARY_DIR "/tests/walk-b-" + std::to_string(f) + ".png");
        EXPECT_GT(pa.size(), 10000u) << "a picture after frame " << f;
        EXPECT_TRUE(pa == pb) << "the pictures after frame " << f << " differ";
    }
}

}  // namespace
}  // namespace waymark::test
