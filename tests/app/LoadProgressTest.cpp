// Progress lines of long loads: a generated level of 20,000 objects on 2,000 floor tiles and a
// walking agent, its load and its navigation build shown from the start (WAYMARK_PROGRESS_AFTER=0
// stands for a load that takes over a second), on standard error and never in the log.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "support/ProjectCopy.h"
#include "support/RunWaymark.h"

namespace waymark::test {
namespace {

TEST(LoadProgressTest, ALongLoadAndNavigationBuildSayHowFarTheyGot) {
    ProjectCopy project(WAYMARK_SOURCE_DIR "/tests/data/save/scenes");
    {
        std::ofstream(project / "game.json") << R"({"scenes": ["Big.scene.json"]})";
        std::ofstream scene(project / "Big.scene.json");
        scene << R"({"objects": [)"
              << R"({"name": "Walker", "position": [1, 0.1, 1], "components": [)"
              << R"({"type": "NavAgent", "speed": 2}]})";
        for (int i = 0; i < 20000; ++i) {
            scene << ",{\"name\": \"O" << i << "\", \"position\": [" << (i % 100) << ", 0, "
                  << (i / 100) << "]";
            if (i % 10 == 0)
                scene << R"(, "components": [{"type": "BoxCollider", "size": [10, 0.2, 1]}])";
            scene << "}";
        }
        scene << "]}";
    }
    const std::string run = "'" WAYMARK_BINARY_DIR "/apps/waymark/waymark-headless' run '" +
                            (project / "game.json").string() + "' --frames 2";
    WaymarkRun shown = RunCommand("{ WAYMARK_PROGRESS_AFTER=0 " + run + " 2>&1 >/dev/null; }");
    ASSERT_EQ(shown.status, 0) << shown.output;
    // The check at the start reads the scene, the load builds it from what the check read.
    // Each load's lines: its percentages rising, a line for each tenth it passed, 100 last.
    std::map<std::string, std::vector<int>> shownPercents;
    std::istringstream in(shown.output);
    for (std::string line; std::getline(in, line);) {
        const size_t colon = line.rfind(": ");
        ASSERT_TRUE(colon != std::string::npos && line.ends_with("%")) << line;
        shownPercents[line.substr(0, colon)].push_back(std::stoi(line.substr(colon + 2)));
    }
    for (const auto& [what, least] : {std::pair<std::string, size_t>{"checking Big", 5},
                                      {"loading Big", 4},
                                      {"building navigation for Big", 4}}) {
        const std::vector<int>& p = shownPercents[what];
        SCOPED_TRACE(what + "\n" + shown.output);
        ASSERT_GE(p.size(), least);
        EXPECT_TRUE(std::is_sorted(p.begin(), p.end()));
        for (size_t i = 1; i < p.size(); ++i)
            EXPECT_GT(p[i] / 10, p[i - 1] / 10) << "one line a tenth";
        EXPECT_EQ(p.back(), 100);
    }
    EXPECT_EQ(shownPercents.size(), 3u);
    WaymarkRun log = RunCommand("{ WAYMARK_PROGRESS_AFTER=0 " + run + " 2>/dev/null; }");
    EXPECT_EQ(log.output.find("%"), std::string::npos) << "the log stays as it is";
    WaymarkRun quick = RunCommand(run);
    EXPECT_EQ(quick.output.find("loading"), std::string::npos)
        << "nothing for a load that is over within the time";
}

}  // namespace
}  // namespace waymark::test
