/*
 * Takes the fenced JSON blocks out of the interaction page line by line, loads each into a fresh
 * world and runs it for three frames, expecting no error from either step.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/LevelSnippet.h"
#include "support/WorldFixture.h"

namespace waymark::test {
namespace {

// Every JSON example of the designers' page is a scene file that loads without a problem.
class DocsExamplesTest : public WorldFixture {};

TEST_F(DocsExamplesTest, EveryExampleOfTheInteractionPageLoads) {
    std::ifstream in(WAYMARK_SOURCE_DIR "/docs/interaction.md");
    ASSERT_TRUE(in) << "docs/interaction.md";
    std::string line, block;
    bool inBlock = false;
    int examples = 0, lineNo = 0, start = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!inBlock && line == "```json") {
            inBlock = true;
            block.clear();
            // The number of the opening fence, so that a failure points to the example's place in
            // the page.
            start = lineNo;
        } else if (inBlock && line == "```") {
            inBlock = false;
            ++examples;
            world = std::make_unique<World>();
            scene = &world->CreateScene("Test");
            auto errors = LoadLevelSnippet(*world, block);
            EXPECT_TRUE(errors.empty()) << "example at line " << start << ": " << errors.front();
            // A level that did not load is not run, as its frames would only add follow-up errors;
            // the next examples are still checked.
            if (!errors.empty()) continue;
            // Leaves only what the three frames of this example write.
            log.Clear();
            Step(3);
            auto runtime = Errors();
            EXPECT_TRUE(runtime.empty()) << "example at line " << start << ": " << runtime.front();
        } else if (inBlock) {
            block += line + "\n";
        }
    }
    // A block without a closing fence is not loaded at all, so it has to fail here.
    EXPECT_FALSE(inBlock) << "an example is not closed";
    // Without this, a page whose fences are written differently would pass with nothing checked.
    EXPECT_GT(examples, 0);
}

}  // namespace
}  // namespace waymark::test
