/*
 * Plays a small project through a real session and checks how LevelManager moves between scenes,
 * by the loaded and active scenes, its own fields and the log. LoadLevel only places a request, so
 * a test calls it and then steps frames: the old scene goes at the end of a frame and the new one
 * is built on a later one. Most tests begin with Open and two steps, which take the game from
 * scene 0 to Menu and leave the manager in the persistent area, ready for the call under test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "scenes/SessionFixture.h"
#include "waymark/game/progress/LevelManager.h"
#include "waymark/game/progress/LoadScene.h"

namespace waymark::test {
namespace {

using game::LevelManager;

class LevelManagerTest : public SessionFixture {
protected:
    // Looks the instance up on each call, so a test that replaces its session gets the new
    // session's manager. The check is EXPECT_NE because the fatal ASSERT form returns without a
    // value, which a function returning a reference cannot do.
    LevelManager& Manager() {
        LevelManager* m = LevelManager::GetInstance();
        EXPECT_NE(m, nullptr);
        return *m;
    }
};

TEST_F(LevelManagerTest, InitSceneRegistersPersistsAndLoadsTheStartingScene) {
    Open();
    EXPECT_EQ(Loaded(), Names{"Init"});
    Step();  // frame 1: starts; the manager asks for "Menu"; Init goes at the end of the frame
    EXPECT_TRUE(Loaded().empty());
    Step();  // frame 2: Menu is built at the start of the frame, and starts
    EXPECT_EQ(Loaded(), Names{"Menu"});
    EXPECT_EQ(Active(), "Menu");
    LevelManager& m = Manager();
    EXPECT_TRUE(m.object().scene().isPersistent()) << "the manager's object survives the load";
    EXPECT_EQ(m.currentSceneName, "Menu");
    EXPECT_EQ(m.GetGameTitle(), "Scene Tests");
    EXPECT_EQ(m.GetVersion(), "1.2.3");
    EXPECT_EQ(world().FindObject("Init"), nullptr);
    EXPECT_EQ(Infos(), (Names{"Init started", "Menu started"}));
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(LevelManagerTest, LevelOpenedOnItsOwnGoesThroughSceneZeroAndComesBack) {
    Open("game.json", 6);
    Step(4);
    EXPECT_EQ(Loaded(), Names{"Protected"});
    EXPECT_EQ(**&LevelManager::protectedScenePath,
              std::optional<std::string>("scenes/Protected.scene.json"));
    // The manager keeps the string it loaded by, here the path; a load by index stores the scene's
    // name instead.
    EXPECT_EQ(Manager().currentSceneName, "scenes/Protected.scene.json");
    // The level's first frame runs before the load takes effect; then scene 0 runs, and the
    // starting scene never loads.
    EXPECT_EQ(Infos(), (Names{"Protected started", "Init started", "Protected started"}));
}

TEST_F(LevelManagerTest, ProtectorDoesNothingWhileAManagerExists) {
    Open();
    Step(2);
    Manager().LoadLevel(std::string("Protected"));
    Step(3);
    EXPECT_EQ(Loaded(), Names{"Protected"});
    EXPECT_FALSE(LevelManager::protectedScenePath->has_value());
}

TEST_F(LevelManagerTest, SceneZeroAgainDestroysTheNewManagerAndLoadsNoStartingScene) {
    Open();
    Step(2);
    LevelManager* first = &Manager();
    first->LoadLevel(LevelManager::LEVEL_INIT);
    Step(3);
    EXPECT_EQ(Loaded(), Names{"Init"});
    EXPECT_EQ(LevelManager::GetInstance(), first);
    std::vector<LevelManager*> managers;
    // GetInstance alone would not show a leftover second manager, so the components in the world
    // are counted too.
    world().FindAll(managers);
    EXPECT_EQ(managers.size(), 1u) << "the duplicate's object is gone";
    EXPECT_EQ(Infos(), (Names{"Init started", "Menu started", "Init started"}));
}

TEST_F(LevelManagerTest, LoadByIndexWithOneSceneReplacesIt) {
    Open();
    Step(2);
    Manager().LoadLevel(LevelManager::LEVEL_LEVEL1);
    EXPECT_EQ(Manager().pendingLevelIndex, 4);
    Step();
    EXPECT_EQ(Manager().currentSceneName, "Menu") << "set once the load has completed";
    Step();
    EXPECT_EQ(Loaded(), Names{"Level1"});
    EXPECT_EQ(Active(), "Level1");
    EXPECT_EQ(Manager().currentSceneName, "Level1");
}

TEST_F(LevelManagerTest, LoadByIndexWithTwoScenesUnloadsTheCurrentFirstThenLoadsAdditively) {
    Open();
    Step(2);
    // Extra is added past the manager, which still has Menu as its current scene; two loaded
    // scenes are what make LoadLevel take the unload-then-add path.
    ASSERT_NE(session->scenes().LoadScene(5, LoadSceneMode::Additive), nullptr);
    Step(2);
    ASSERT_EQ(Loaded(), (Names{"Menu", "Extra"}));
    Manager().LoadLevel(LevelManager::LEVEL_LEVEL1);
    std::vector<Names> frames;
    for (int i = 0; i < 4; ++i) {
        Step();
        frames.push_back(Loaded());
    }
    // Menu goes at the end of the frame of the call; Level1 is requested when that unload has
    // completed, and loads on the frame after.
    EXPECT_EQ(frames,
              (std::vector<Names>{{"Extra"}, {"Extra"}, {"Extra", "Level1"}, {"Extra", "Level1"}}));
    // An additive load by itself leaves the active scene as it was, so this shows that LoadLevel
    // also switches to Level1.
    EXPECT_EQ(Active(), "Level1");
    EXPECT_EQ(Manager().currentSceneName, "Level1");
}

TEST_F(LevelManagerTest, ASecondIndexLoadDuringTheUnloadOnlyChangesTheIndex) {
    for (int framesApart : {0, 1}) {
        SCOPED_TRACE(framesApart);
        // Each round starts from a new session; clearing the log after the old one is gone drops
        // its lines, which the counts below would include.
        session.reset();
        log.Clear();
        Open();
        Step(2);
        session->scenes().LoadScene(5, LoadSceneMode::Additive);
        Step(2);
        Manager().LoadLevel(LevelManager::LEVEL_LEVEL1);
        Step(framesApart);  // one frame apart, Menu is gone and Extra is the only loaded scene
        // The index goes from 4 to 3 while one unload is pending. With one frame between the calls
        // only Extra is loaded, which on its own would pick the replacing load; that Extra stays
        // shows that the pending switch decides.
        Manager().LoadLevel(LevelManager::LEVEL_GAME_STORY);
        EXPECT_EQ(Manager().pendingLevelIndex, 3);
        Step(5);
        EXPECT_EQ(Loaded(), (Names{"Extra", "Story"}));
        EXPECT_EQ(Active(), "Story");
        EXPECT_EQ(Manager().currentSceneName, "Story");
        const Names infos = Infos();
        // Counting the start lines also catches a Level1 that loaded and was replaced again, which
        // the final list of scenes would hide.
        EXPECT_EQ(std::count(infos.begin(), infos.end(), "Story started"), 1);
        EXPECT_EQ(std::count(infos.begin(), infos.end(), "Level1 started"), 0);
        EXPECT_TRUE(Errors().empty()) << Errors().front();
    }
}

TEST_F(LevelManagerTest, AFailedAdditiveLoadDoesNotHoldLaterLoadsBack) {
    Open();
    Step(2);
    session->scenes().LoadScene(5, LoadSceneMode::Additive);
    Step(2);
    Manager().LoadLevel(LevelManager::LEVEL_LEVEL1);
    Step(2);  // the unload is done and Level1 is asked for, to be built next frame
    session->scenes().LoadScene(LevelManager::LEVEL_MAIN_MENU, LoadSceneMode::Single);
    Step(2);  // the single load replaced the additive one, which never completes
    ASSERT_EQ(Loaded(), Names{"Menu"});
    // Were the lost additive load still taken as pending, this call would only change the index
    // and Story would never come.
    Manager().LoadLevel(LevelManager::LEVEL_GAME_STORY);
    Step(2);
    EXPECT_EQ(Loaded(), Names{"Story"});
}

TEST_F(LevelManagerTest, AdditivePathWithoutTheCurrentSceneReportsAndLoadsNothing) {
    Open();
    Step(2);
    session->scenes().LoadScene(5, LoadSceneMode::Additive);
    Step(2);
    // Two scenes are loaded, so the manager must first unload the current one by name; a name that
    // matches neither stops the switch before anything is unloaded or loaded.
    Manager().currentSceneName = "Nowhere";
    Manager().LoadLevel(4);
    Step(3);
    EXPECT_EQ(Loaded(), (Names{"Menu", "Extra"}));
    EXPECT_EQ(Errors(), Names{"(GameManager) [LevelManager.currentSceneName]: \"Nowhere\" names no "
                              "loaded scene to unload; nothing loaded"});
}

TEST_F(LevelManagerTest, LoadByNameIsSingleAndUnknownNamesAreReported) {
    Open();
    Step(2);
    Manager().LoadLevel(std::string("Story"));
    // A load by name stores the name at the call, without waiting for completion, so a name that
    // fails to load is stored as well.
    EXPECT_EQ(Manager().currentSceneName, "Story");
    Step(2);
    EXPECT_EQ(Loaded(), Names{"Story"});
    Manager().LoadLevel(std::string("Nope"));
    Step(2);
    EXPECT_EQ(Loaded(), Names{"Story"});
    EXPECT_EQ(Manager().currentSceneName, "Nope");
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("\"Nope\" cannot be loaded: it is not in the build order"),
              std::string::npos);
    Manager().LoadLevel(99);
    Step(2);
    EXPECT_EQ(Manager().currentSceneName, "Nope") << "unchanged by a bad index";
    EXPECT_EQ(Errors().size(), 2u);
}

TEST_F(LevelManagerTest, LoadSceneActionLoadsSingleWithoutTheManager) {
    Open("game.json", 0);
    Step(2);
    Manager().LoadLevel(std::string("Protected"));
    Step(2);
    SceneObject* p = world().FindObject("Protected");
    ASSERT_NE(p, nullptr);
    p->GetComponent<game::LoadScene>()->_LoadScene();
    Step(2);
    EXPECT_EQ(Loaded(), Names{"Menu"});
    EXPECT_EQ(Manager().currentSceneName, "Protected");
}

TEST_F(LevelManagerTest, ExitGameQuits) {
    Open();
    Step();
    Manager().ExitGame();
    EXPECT_TRUE(world().quitRequested());
}

TEST_F(LevelManagerTest, NoOrAnEmptyStartingSceneIsReportedOnceAndTheGameStaysInSceneZero) {
    // Left out, or written as the empty default an editor fills in.
    for (const char* project : {"nostart.json", "emptystart.json"}) {
        SCOPED_TRACE(project);
        session.reset();
        log.Clear();
        Open(project);
        Step(3);
        // Comparing the whole list after three frames proves a single report, not one per frame.
        EXPECT_EQ(Errors(), Names{"Select a [StartingScene] in [GameManager]"});
        EXPECT_EQ(Loaded().size(), 1u);
    }
}

TEST_F(LevelManagerTest, AManagerMadeInCodeStartsItsScene) {
    Open("game.json", 5);  // a level without a manager
    Step();
    SceneObject& gm = world().CreateObject("GameManager");
    // The field must be set before the next step, when the manager starts and reads it: frame 2
    // requests Story and frame 3 builds it.
    gm.AddComponent<LevelManager>()._startingSceneRT = "Story";
    Step(2);
    EXPECT_EQ(Loaded(), Names{"Story"});
    EXPECT_EQ(Manager().currentSceneName, "Story");
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace waymark::test
