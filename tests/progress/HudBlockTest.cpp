// The playing interface is one block of objects (demo/templates/Hud.template.json) that every
// playable scene holds a copy of. The template must load on its own, and each copy must be the
// template as it stands, but for the lists of Hud/Hooks that the scene fills.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "waymark/level/LevelAssets.h"
#include "waymark/level/Template.h"
#include "waymark/scenes/GameSession.h"

namespace waymark::test {
namespace {

using Json = nlohmann::ordered_json;

Json Read(const std::string& relative) {
    std::ifstream in(std::string(WAYMARK_SOURCE_DIR "/demo/") + relative);
    return Json::parse(in, nullptr, false, true);
}

// The block's objects, in file order, with the hooks' lists emptied.
Json Block(const Json& scene) {
    Json out = Json::array();
    for (Json o : scene["objects"]) {
        const std::string parent =
            o.contains("parent") && o["parent"].is_string() ? o["parent"].get<std::string>() : "";
        if (!(o["name"] == "Hud" && parent.empty()) && parent != "Hud" &&
            !parent.starts_with("Hud/"))
            continue;
        if (parent == "Hud/Hooks")
            for (Json& c : o["components"])
                c["OnEvent"] = Json::array();
        out.push_back(o);
    }
    return out;
}

TEST(HudBlock, TheTemplateLoadsAndEveryCopyInTheBuildOrderMatchesIt) {
    GameSession session;
    LevelReport report;
    ASSERT_TRUE(session.Open(WAYMARK_SOURCE_DIR "/demo/game.json", report))
        << ::testing::PrintToString(report.Lines());
    auto* t = dynamic_cast<Template*>(session.world().GetSystem<LevelAssets>()->store().Load(
        "template", "templates/Hud.template.json", report, "", ""));
    ASSERT_NE(t, nullptr) << ::testing::PrintToString(report.Lines());

    const Json expected = Block(Read("templates/Hud.template.json"));
    ASSERT_GT(expected.size(), 40u);
    int copies = 0;
    const Json project = Read("game.json");
    for (const Json& path : project["scenes"]) {
        const Json block = Block(Read(path.get<std::string>()));
        if (block.empty()) continue;
        ++copies;
        if (block == expected) continue;
        // Name the first object that differs, which is what a designer has to fix.
        for (size_t i = 0; i < std::max(block.size(), expected.size()); ++i) {
            const Json got = i < block.size() ? block[i] : Json();
            const Json want = i < expected.size() ? expected[i] : Json();
            if (got != want) {
                ADD_FAILURE() << path << ": Hud object " << i << " differs from the template:\n"
                              << got.dump() << "\nexpected\n"
                              << want.dump();
                break;
            }
        }
    }
    EXPECT_GE(copies, 1) << "the lodge holds the block";
}

}  // namespace
}  // namespace waymark::test
