// Bad level data never crashes the loader: every value of real scene files, replaced by a value
// of every other JSON kind, either loads or is reported.

#include <gtest/gtest.h>

#include <fstream>

#include "level/LevelTestTypes.h"
#include "support/LevelSnippet.h"
#include "support/WorldFixture.h"

namespace waymark::test {
namespace {

// Appends the JSON pointer of v, then those of its descendants, parents first. {"a": [5]} gives
// "", "/a" and "/a/0".
void Pointers(const Json& v, const std::string& at, std::vector<std::string>& out) {
    out.push_back(at);
    if (v.is_object())
        for (const auto& [k, c] : v.items())
            Pointers(c, at + "/" + PointerToken(k), out);
    else if (v.is_array())
        for (size_t i = 0; i < v.size(); ++i)
            Pointers(v[i], at + "/" + std::to_string(i), out);
}

class MutationTest : public WorldFixture {};

TEST_F(MutationTest, EveryValueReplacedByEveryKindLoadsOrIsReported) {
    const char* files[] = {"/demo/scenes/Start.scene.json",
                           "/tests/data/level/crate.template.json"};
    // Some of these match the kind they replace, so a mutation may well be valid; the test only
    // asks that the outcome is clean loading or a report.
    const Json replacements[] = {nullptr,
                                 true,
                                 -7,
                                 2.5,
                                 "x",
                                 "",
                                 Json::array(),
                                 Json::object(),
                                 Json::array({1, 2, 3}),
                                 Json{{"id", "nope"}}};
    size_t loads = 0, reports = 0;
    for (const char* f : files) {
        std::ifstream in(std::string(WAYMARK_SOURCE_DIR) + f);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The last two arguments let parse throw on bad text and skip comments. A file that cannot
        // be opened gives empty text, which throws here instead of passing with nothing tested.
        const Json doc = Json::parse(text, nullptr, true, true);
        std::vector<std::string> pointers;
        Pointers(doc, "", pointers);
        for (const auto& p : pointers) {
            // The empty pointer is the root; replacing it would discard the whole document rather
            // than one value in it.
            if (p.empty()) continue;
            for (const Json& r : replacements) {
                // A fresh copy each time keeps exactly one value changed per check.
                Json mutated = doc;
                mutated[Json::json_pointer(p)] = r;
                auto errors = CheckLevelSnippet(*world, mutated.dump());
                (errors.empty() ? loads : reports)++;
                for (const auto& e : errors)
                    ASSERT_FALSE(e.empty());
                if (errors.empty()) {
                    // What passes the check builds, and runs a frame.
                    World w;
                    w.CreateScene("Mutated");
                    ASSERT_TRUE(LoadLevelSnippet(w, mutated.dump()).empty()) << p;
                    w.Step(0.02f);
                }
            }
        }
    }
    // Floors against a test that passes by doing nothing: both outcomes must occur, and 101
    // reports plus 11 loads need at least 12 pointers at ten replacements each.
    EXPECT_GT(reports, 100u);
    EXPECT_GT(loads, 10u);
}

}  // namespace
}  // namespace waymark::test
