// Checkpoint and stage numbers across reloads of a level built the way the loader builds one:
// every object created first, then all of them awake together.

#include <gtest/gtest.h>

#include "support/WorldFixture.h"
#include "waymark/game/logic/IntCases.h"
#include "waymark/game/progress/SaveSystem.h"
#include "waymark/game/progress/intCaseSaveProgress.h"

namespace waymark::test {
namespace {

using namespace waymark::game;

// Builds levels in code, saves numbers through their components, unloads them and builds them
// again to see what is replayed. The lists call a marker component that appends its label to
// gHits, so a test reads from it which entries ran and in what order, while the log shows what the
// components reported. The saved numbers live outside the scene, but the pointers in a Level do
// not survive Unload, so each test takes the result of a new LoadLevel before going on.
std::vector<std::string> gHits;

class TestMarker : public Component {
public:
    void Hit(std::string label) { gHits.push_back(std::move(label)); }
};
// Registering Hit makes it an operation that event entries can call; LoadLevel looks it up by this
// name and a text argument.
WAYMARK_COMPONENT(TestMarker, "TestMarker") {
    type.Operation<&TestMarker::Hit>("Hit");
}

class SaveProgressTest : public WorldFixture {
protected:
    // The list is global and the fixture is built anew for each test, so clearing it here keeps
    // hits from leaking between tests.
    SaveProgressTest() { gHits.clear(); }

    // Plain pointers into the loaded scene, valid until Unload is called with this Level.
    struct Level {
        Scene* scene = nullptr;
        SaveSystem* save = nullptr;
        std::vector<IntCases*> routers;
        std::vector<intCaseSaveProgress*> savers;
    };

    /// A level with a checkpoint list of `checkpoints` entries and `routers` stage routers
    /// (cases 0 to 3, each marking "r<i>:<case>"), loaded as one batch.
    Level LoadLevel(int32_t inputSaveNo = 0, int checkpoints = 3, int routers = 0) {
        Level l;
        l.scene = &world->CreateScene("Level");
        world->SetActiveScene(*l.scene);
        // Between BeginLoad and EndLoad the components exist but are not yet awake, so the fields
        // and references set below are in place when they wake. Without this, a saver would wake
        // before its router is known.
        world->BeginLoad();
        auto& marker = world->CreateObject("Marker", l.scene).AddComponent<TestMarker>();
        const OperationInfo& hit = *marker.type().FindOperation("Hit", ArgKind::String);
        l.save = &world->CreateObject("Checkpoints", l.scene).AddComponent<SaveSystem>();
        // With 0 the checkpoint already saved is used; any other number, even a negative one,
        // replaces it at the start step.
        l.save->InputsaveNo = inputSaveNo;
        l.save->OnLoadSaveEvents.resize(static_cast<size_t>(checkpoints));
        // Entry k is labelled k + 1 because checkpoints are numbered from 1: a saved 2 runs entry
        // 1, which marks "checkpoint 2" and logs "Load: 1".
        for (int k = 0; k < checkpoints; ++k)
            l.save->OnLoadSaveEvents[k].AddEntry(marker, hit,
                                                 Arg::String(Concat("checkpoint ", k + 1)));
        for (int r = 0; r < routers; ++r) {
            SceneObject& o = world->CreateObject(Concat("StageSaver", r), l.scene);
            auto& router = o.AddComponent<IntCases>();
            router.caseEvents.resize(4);
            for (int c = 0; c < 4; ++c) {
                router.caseEvents[c].caseValue = c;
                router.caseEvents[c].caseEvent.AddEntry(marker, hit,
                                                        Arg::String(Concat("r", r, ":", c)));
            }
            auto& saver = o.AddComponent<intCaseSaveProgress>();
            saver._IntCases = Ref<IntCases>(router);
            l.routers.push_back(&router);
            l.savers.push_back(&saver);
        }
        world->EndLoad();
        return l;
    }
    void Unload(Level& l) {
        world->UnloadScene(*l.scene);
        Step();
    }
};

TEST_F(SaveProgressTest, CheckpointSurvivesAReloadOfTheLevel) {
    Level l = LoadLevel();
    Step();
    EXPECT_TRUE(gHits.empty()) << "a fresh start raises nothing";
    l.save->Save(2);
    EXPECT_EQ(Infos(), std::vector<std::string>{"Saved: 2"});
    Unload(l);
    log.Clear();
    l = LoadLevel();
    Step();
    EXPECT_EQ(gHits, std::vector<std::string>{"checkpoint 2"});
    EXPECT_EQ(Infos(), std::vector<std::string>{"Load: 1"});
}

TEST_F(SaveProgressTest, LevelCheckpointOverridesTheSavedOneAndNegativeLoadsNothing) {
    // Saved beforehand, so that the 3 of the level has something to override.
    SaveSystem::saveNo = 1;
    Level l = LoadLevel(3);
    Step();
    EXPECT_EQ(*SaveSystem::saveNo, 3);
    EXPECT_EQ(gHits, std::vector<std::string>{"checkpoint 3"});
    Unload(l);
    gHits.clear();
    // The saved number is 3 by now. The level's -4 replaces it and is kept as it is, and no entry
    // runs.
    l = LoadLevel(-4);
    Step();
    EXPECT_EQ(*SaveSystem::saveNo, -4);
    EXPECT_TRUE(gHits.empty());
}

TEST_F(SaveProgressTest, SaveBeforeTheStartStepLoadsThatCheckpointAtOnce) {
    Level l = LoadLevel();
    l.save->Save(1);  // before the first frame: the start step sees InputsaveNo = 1
    Step();
    EXPECT_EQ(gHits, std::vector<std::string>{"checkpoint 1"});
}

TEST_F(SaveProgressTest, CheckpointBeyondTheListIsAnIndexError) {
    // Checkpoint 5 asks for index 4 in a list of two entries. The error takes the place of the
    // call and of the log line.
    SaveSystem::saveNo = 5;
    LoadLevel(0, 2);
    Step();
    EXPECT_TRUE(gHits.empty());
    EXPECT_TRUE(Infos().empty()) << "no Load: line";
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("OnLoadSaveEvents"), std::string::npos);
}

TEST_F(SaveProgressTest, StageNumberIsRestoredAndItsCasesReplayedWhenTheLevelIsCreated) {
    // Nothing is saved yet, so the stage is 0, which the new router already holds: its case 0
    // still runs, though no change is logged.
    Level l = LoadLevel(0, 0, 1);
    EXPECT_EQ(gHits, std::vector<std::string>{"r0:0"}) << "replayed at creation, before any frame";
    EXPECT_TRUE(Infos().empty()) << "intNo already equal: no log line";
    l.routers[0]->SetNum(2);
    l.savers[0]->_SaveProgress();
    l.savers[0]->_SaveProgress();
    EXPECT_EQ(Infos(), std::vector<std::string>{"StageSaver0 / 2"}) << "the same number logs once";
    Unload(l);
    gHits.clear();
    log.Clear();
    l = LoadLevel(0, 0, 1);
    // No Step has been made since the load, so the number was restored while the batch woke.
    EXPECT_EQ(l.routers[0]->intNo, 2);
    EXPECT_EQ(gHits, std::vector<std::string>{"r0:2"});
    EXPECT_EQ(Infos(), std::vector<std::string>{"StageSaver0 / 2"});

    // Resetting puts the shared number back to 0, which shows only in the next level. The hits are
    // cleared after the unload, so that just the replay is compared.
    l.savers[0]->_ResetItems();
    Unload(l);
    gHits.clear();
    l = LoadLevel(0, 0, 1);
    EXPECT_EQ(l.routers[0]->intNo, 0);
    EXPECT_EQ(gHits, std::vector<std::string>{"r0:0"});
}

TEST_F(SaveProgressTest, TwoSaversShareOneSlot) {
    Level l = LoadLevel(0, 0, 2);
    l.routers[0]->SetNum(1);
    l.savers[0]->_SaveProgress();
    // The second saver overwrites the 1 of the first with 3, and after the reload both routers
    // receive 3, each running its own case 3.
    l.routers[1]->SetNum(3);
    l.savers[1]->_SaveProgress();
    Unload(l);
    gHits.clear();
    l = LoadLevel(0, 0, 2);
    EXPECT_EQ(l.routers[0]->intNo, 3);
    EXPECT_EQ(l.routers[1]->intNo, 3);
    EXPECT_EQ(gHits, (std::vector<std::string>{"r0:3", "r1:3"}));
}

TEST_F(SaveProgressTest, SaverWithoutRouterReportsOnCreationAndEachOperation) {
    // Made without LoadLevel, which gives every saver a router; here _IntCases stays unset.
    world->BeginLoad();
    auto& saver = Create("Lonely").AddComponent<intCaseSaveProgress>();
    world->EndLoad();
    saver._SaveProgress();
    saver._LoadProgress();
    saver._ResetItems();
    ASSERT_EQ(Errors().size(), 3u);
    EXPECT_NE(Errors()[0].find("_IntCases"), std::string::npos);
}

}  // namespace
}  // namespace waymark::test
