// Progress kept across a reload of a level file: the checkpoint and the stage number outlive the
// scene that set them.

#include <gtest/gtest.h>

#include "support/LevelSnippet.h"
#include "support/WorldFixture.h"
#include "waymark/game/logic/IntCases.h"
#include "waymark/game/progress/SaveSystem.h"
#include "waymark/game/progress/intCaseSaveProgress.h"

namespace waymark::test {
namespace {

// Loads one level text twice and checks that numbers saved in the first copy drive the objects of
// the second. Each list that can be replayed holds a single Debuging entry with its own text, so
// the log shows which list ran and in what order. The lists are wired by name as in a level file,
// which takes the test through the loader as well as the components.
constexpr const char* kLevel = R"({"objects": [
  {"name": "Say", "components": [{"type": "Debuging", "DebugText": "stage two"}]},
  {"name": "Back", "components": [{"type": "Debuging", "DebugText": "checkpoint one"}]},
  {"name": "Checkpoints", "components": [{"type": "SaveSystem", "OnLoadSaveEvents": [
      [{"target": "Back", "component": "Debuging", "operation": "_Toggle"}]]}]},
  {"name": "StageSaver", "components": [
      {"type": "IntCases", "caseEvents": [{"caseValue": 2, "caseEvent": [
          {"target": "Say", "component": "Debuging", "operation": "_Toggle"}]}]},
      {"type": "intCaseSaveProgress", "_IntCases": "StageSaver"}]}
]})";

class SaveLevelTest : public WorldFixture {
protected:
    // Stops before the first frame of the new level, so the caller can tell what happens at
    // creation from what the next Step adds. A failed ASSERT here leaves only this function, not
    // the test that called it.
    void Reload() {
        world->UnloadScene(*world->activeScene());
        Step();
        world->SetActiveScene(world->CreateScene("Level"));
        auto errors = LoadLevelSnippet(*world, kLevel);
        ASSERT_TRUE(errors.empty()) << errors.front();
    }
};

TEST_F(SaveLevelTest, CheckpointAndStageSurviveAReload) {
    auto errors = LoadLevelSnippet(*world, kLevel);
    ASSERT_TRUE(errors.empty()) << errors.front();
    Step();
    EXPECT_TRUE(Infos().empty());
    // Setting and saving the number does not run the list of case 2: "stage two" is not expected
    // until the reload.
    world->FindObject("StageSaver")->GetComponent<game::IntCases>()->SetNum(2);
    world->FindObject("StageSaver")->GetComponent<game::intCaseSaveProgress>()->_SaveProgress();
    world->FindObject("Checkpoints")->GetComponent<game::SaveSystem>()->Save(1);
    EXPECT_EQ(Infos(), (std::vector<std::string>{"StageSaver / 2", "Saved: 1"}));
    log.Clear();
    Reload();
    // The stage is restored and replayed at creation; the checkpoint in the first frame.
    EXPECT_EQ(Infos(), (std::vector<std::string>{"StageSaver / 2", "stage two"}));
    Step();
    // Save counts from 1 and the list from 0, so Save(1) runs entry 0 and logs "Load: 0", after
    // the entry itself has run.
    EXPECT_EQ(Infos(), (std::vector<std::string>{"StageSaver / 2", "stage two", "checkpoint one",
                                                 "Load: 0"}));
}

}  // namespace
}  // namespace waymark::test
