/*
 * Checks SceneManager without going through a LevelManager: a valid request returns an operation
 * at once, takes effect on a later frame and reports through its callbacks, while a load of a
 * scene outside the build order gives null and an error line. Tests on the shared project start at
 * build index 2, Menu, so scene 0 and its manager stay out of the way. The last two tests write a
 * project of their own to the temporary folder, because they change scene files between the check
 * made by Open and the load.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "scenes/SessionFixture.h"
#include "waymark/scenes/SceneManager.h"

namespace waymark::test {
namespace {

class SceneManagerTest : public SessionFixture {
protected:
    SceneManager& Scenes() { return session->scenes(); }
};

TEST_F(SceneManagerTest, BuildOrderHasIndicesNamesAndPaths) {
    Open("game.json", 2);
    EXPECT_EQ(Scenes().sceneCountInBuildOrder(), 7);
    ASSERT_NE(Scenes().BuildSceneAt(4), nullptr);
    EXPECT_EQ(Scenes().BuildSceneAt(4)->name, "Level1");
    EXPECT_EQ(Scenes().BuildSceneAt(4)->path, "scenes/Level1.scene.json");
    // Seven scenes have indices 0 to 6, so 7 is the first index past the end.
    EXPECT_EQ(Scenes().BuildSceneAt(7), nullptr);
    EXPECT_EQ(Scenes().BuildIndexOf("Story"), 3);
    EXPECT_EQ(Scenes().BuildIndexOf("scenes/Story.scene.json"), 3);
    EXPECT_EQ(Scenes().BuildIndexOf("Nope"), -1);
    EXPECT_FLOAT_EQ(world().time().fixedDeltaTime, 0.01f)
        << "physics settings come from the project";
    EXPECT_EQ(world().settings().LayerIndex("Interactable"), 8);
    EXPECT_EQ(world().settings().title, "Scene Tests");
}

TEST_F(SceneManagerTest, AdditiveLoadsAndUnloadsCompleteOnALaterFrame) {
    Open("game.json", 2);
    Step();
    std::vector<std::string> events;
    auto load = Scenes().LoadScene(5, LoadSceneMode::Additive);
    ASSERT_NE(load, nullptr);
    // The request falls between frames 1 and 2. Frame 2 passes without the scene, frame 3 builds
    // it and runs the callback, hence "loaded@3"; the unload asked for after frame 3 completes in
    // frame 5 the same way.
    load->OnCompleted([&](SceneOperation& op) {
        events.push_back(Concat("loaded@", world().time().frameCount, " ", op.scene()->name()));
    });
    EXPECT_FALSE(load->isDone());
    Step();
    EXPECT_TRUE(events.empty()) << "not inside the frame of the request";
    EXPECT_EQ(Loaded(), Names{"Menu"});
    Step();
    EXPECT_EQ(events, Names{"loaded@3 Extra"});
    EXPECT_EQ(Loaded(), (Names{"Menu", "Extra"}));
    EXPECT_EQ(Active(), "Menu") << "an additive load does not change the active scene";
    EXPECT_EQ(Scenes().loadedSceneCount(), 2u);

    Scene* extra = SceneManager::FindLoadedScene(world(), "Extra");
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(SceneManager::LoadedSceneAt(world(), 5), extra);
    // Extra is made active so that its unload has to hand the active role back to Menu, which is
    // checked after the callback.
    EXPECT_TRUE(Scenes().SetActiveScene(*extra));
    EXPECT_EQ(Active(), "Extra");
    EXPECT_EQ(&SceneManager::SceneOf(*world().FindObject("Extra")), extra);

    auto unload = Scenes().UnloadSceneAsync("scenes/Extra.scene.json");
    ASSERT_NE(unload, nullptr);
    unload->OnCompleted([&](SceneOperation&) {
        // The lookup runs inside the callback, so it shows that the scene's objects are destroyed
        // before completion is reported.
        events.push_back(Concat("unloaded@", world().time().frameCount, " objects ",
                                world().FindObject("Extra") ? "left" : "gone"));
    });
    EXPECT_EQ(Scenes().UnloadSceneAsync("Nowhere"), nullptr);
    Step(2);
    EXPECT_EQ(events, (Names{"loaded@3 Extra", "unloaded@5 objects gone"}));
    EXPECT_EQ(Loaded(), Names{"Menu"});
    EXPECT_EQ(Active(), "Menu");

    bool late = false;
    load->OnCompleted([&](SceneOperation&) { late = true; });
    EXPECT_FALSE(late);
    Step();
    EXPECT_TRUE(late) << "a callback added after completion runs on the next frame";
}

TEST_F(SceneManagerTest, SingleLoadKeepsThePersistentAreaAndUnloadsBeforeTheNextAwakes) {
    Open("game.json", 2);
    Step();
    SceneObject& keeper = world().CreateObject("Keeper");
    Scenes().DontDestroyOnLoad(keeper);
    EXPECT_EQ(Scenes().loadedSceneCount(), 1u) << "the persistent area is not counted";
    Scenes().LoadScene("Story");
    Step();
    EXPECT_EQ(world().FindObject("Menu"), nullptr) << "gone at the end of the frame of the request";
    Step();
    EXPECT_EQ(Loaded(), Names{"Story"});
    EXPECT_EQ(Active(), "Story");
    // Comparing addresses shows that the object itself survived, not a new one of the same name.
    EXPECT_EQ(world().FindObject("Keeper"), &keeper);
    EXPECT_TRUE(keeper.scene().isPersistent());
}

TEST_F(SceneManagerTest, TwoSingleLoadsInOneFrameLeaveTheLaterOne) {
    Open("game.json", 2);
    Step();
    // Index 3 is Story and 4 is Level1. The later request wins, and the first ends as failed
    // rather than staying open for whoever waits on it.
    auto first = Scenes().LoadScene(3);
    auto second = Scenes().LoadScene(4);
    Step(2);
    EXPECT_EQ(Loaded(), Names{"Level1"});
    EXPECT_TRUE(first->failed());
    EXPECT_TRUE(second->isDone());
    EXPECT_FALSE(second->failed());
}

TEST_F(SceneManagerTest, BadRequestsAreErrorLines) {
    Open("game.json", 2);
    EXPECT_EQ(Scenes().LoadScene(42), nullptr);
    EXPECT_EQ(Scenes().LoadScene("Atlantis"), nullptr);
    EXPECT_EQ(Errors(),
              (Names{"Scene with build index 42 cannot be loaded: the build order has 7 scenes",
                     "Scene \"Atlantis\" cannot be loaded: it is not in the build order (by "
                     "name or path)"}));
}

// Open checks every scene by planning it; the first scene then loads from that plan, its file
// read once (a change in between is not seen), while the others are read again when they load.
TEST_F(SceneManagerTest, TheFirstSceneLoadsFromTheCheckOfOpenWithoutReadingItAgain) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() /
                         ("waymark-first-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::create_directories(dir);
    // Each temporary stream closes at the end of its statement, so the file is complete on disk
    // before Open reads it.
    std::ofstream(dir / "game.json") << R"({"scenes": ["A.scene.json", "B.scene.json"]})";
    std::ofstream(dir / "A.scene.json") << R"({"objects": [{"name": "A"}]})";
    std::ofstream(dir / "B.scene.json") << R"({"objects": [{"name": "B"}]})";
    // The session is built by hand because the fixture's Open runs the check and the start
    // together and only takes projects from the test data folder.
    session = std::make_unique<GameSession>();
    LevelReport report;
    ASSERT_TRUE(session->Open(dir / "game.json", report));
    std::ofstream(dir / "A.scene.json") << R"({"objects": [{"name": "A2"}]})";
    ASSERT_TRUE(session->Start(0, report));
    Step();
    EXPECT_NE(session->world().FindObject("A"), nullptr);
    std::ofstream(dir / "B.scene.json") << R"({"objects": [{"name": "B2"}]})";
    Scenes().LoadScene(1);
    Step(2);
    fs::remove_all(dir);
    // The scene's name comes from its file and stays B, while the object B2 proves that the file
    // was read again.
    EXPECT_EQ(Loaded(), Names{"B"});
    EXPECT_NE(session->world().FindObject("B2"), nullptr);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SceneManagerTest, AFileBrokenAfterTheCheckLoadsNothingAndKeepsTheLoadedScene) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() /
        ("waymark-scenes-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::create_directories(dir);
    std::ofstream(dir / "game.json") << R"({"scenes": ["A.scene.json", "B.scene.json"]})";
    std::ofstream(dir / "A.scene.json") << R"({"objects": [{"name": "A"}]})";
    std::ofstream(dir / "B.scene.json") << R"({"objects": [{"name": "B"}]})";
    session = std::make_unique<GameSession>();
    LevelReport report;
    ASSERT_TRUE(session->Open(dir / "game.json", report));
    ASSERT_TRUE(session->Start(0, report));
    Step();
    // B was sound when Open checked it, so the unknown component type can only come to light at
    // the load.
    std::ofstream(dir / "B.scene.json")
        << R"({"objects": [{"name": "B", "components": [{"type": "Nope"}]}]})";
    auto op = Scenes().LoadScene(1);
    Step(2);
    fs::remove_all(dir);
    // A is still loaded after both steps, so the new file is checked before the old scene is given
    // up.
    EXPECT_EQ(Loaded(), Names{"A"});
    EXPECT_TRUE(op->failed());
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0],
              "B.scene.json: /objects/0/components/0/type: unknown component type \"Nope\"");
    EXPECT_FALSE(Scenes().failures().ok());
}

}  // namespace
}  // namespace waymark::test
