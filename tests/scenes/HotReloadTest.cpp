// Hot reload: the tutorial's room, copied to a temporary folder, reloaded after its files change
// while it runs.

#include <gtest/gtest.h>

#include "support/ProjectCopy.h"
#include "waymark/console/Console.h"
#include "waymark/core/ClassWide.h"
#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"
#include "waymark/render/Material.h"
#include "waymark/render/Renderer.h"
#include "waymark/scenes/GameSession.h"
#include "waymark/scenes/SceneFileWatch.h"
#include "waymark/scenes/SceneManager.h"

namespace waymark::test {
namespace {

// Gives each test a running session on its own copy of the project, so files can be rewritten
// freely without changing the tutorial or affecting another test.
class HotReloadTest : public ::testing::Test {
protected:
    HotReloadTest() : project(WAYMARK_SOURCE_DIR "/docs/tutorial") {
        LevelReport report;
        // Start runs only if Open succeeded. A constructor cannot use the ASSERT macros, which
        // return from the function, so a failure is recorded with the report's lines instead.
        if (!session.Open(project / "game.json", report) || !session.Start(0, report))
            ADD_FAILURE() << ::testing::PrintToString(report.Lines());
        Step(2);
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            session.Step(1.f / 60.f);
    }
    World& world() { return session.world(); }
    // The path must name an object of the running scene, nested ones written as parent/child. A
    // reference to a scene object is good only until the next successful reload, which builds the
    // scene again, so tests look objects up afresh afterwards.
    SceneObject& Object(const char* path) {
        SceneObject* o = world().FindObject(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    const Material* SwitchMaterial() {
        return Object("Switch").GetComponent<Renderer>()->sharedMaterial;
    }

    // Members are built in this order and destroyed in reverse: the log is there before the
    // session opens and outlasts it, and the project copy exists before the session reads from it.
    MemoryLogSink log;
    ProjectCopy project;
    GameSession session;
};

TEST_F(HotReloadTest, AChangedFileIsReadAgainWhileThePlayerAndKeptObjectsStay) {
    SceneObject& kept = world().CreateObject("Kept");
    world().DontDestroyOnLoad(kept);
    SceneObject* oldSwitch = &Object("Switch");
    const Material* oldMaterial = SwitchMaterial();
    ASSERT_NE(oldMaterial, nullptr);
    const Material* oldWall = Object("South/Visual").GetComponent<Renderer>()->sharedMaterial;
    // Moved by hand so that finding the player here after the reload shows that its position was
    // carried over. The later check allows 0.05 because frames run in between.
    Object("Player").transform().SetPosition(Vec3(-2.f, 0.f, 1.f));

    project.Write("materials/Switch.material.json", R"({"color": [0, 0, 1]})");
    // Asking for the changed files does not use them up: the reload that follows still finds this
    // one, and only after it is the list empty.
    EXPECT_EQ(session.scenes().ChangedFiles(),
              std::vector<std::string>{"materials/Switch.material.json"});
    ASSERT_TRUE(session.scenes().Reload());
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "Reload of Room: changed materials/Switch.material.json"));
    Step(2);

    EXPECT_NE(&Object("Switch"), oldSwitch) << "the scene was built again";
    ASSERT_NE(SwitchMaterial(), oldMaterial);
    EXPECT_EQ(SwitchMaterial()->color, (Color{0.f, 0.f, 1.f, 1.f}));
    EXPECT_EQ(Object("South/Visual").GetComponent<Renderer>()->sharedMaterial, oldWall)
        << "an unchanged asset is not read again";
    const Vec3 p = Object("Player").transform().position();
    EXPECT_NEAR(p.x, -2.f, 0.05f);
    EXPECT_NEAR(p.z, 1.f, 0.05f);
    EXPECT_EQ(world().FindPersistentObject("Kept"), &kept);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << ::testing::PrintToString(log.Texts());
    EXPECT_TRUE(session.scenes().ChangedFiles().empty());
}

TEST_F(HotReloadTest, ATextureChangeReadsTheMaterialsThatUseItAgain) {
    std::filesystem::create_directories(project / "textures");
    std::filesystem::copy_file(WAYMARK_SOURCE_DIR "/demo/textures/Door.png",
                               project / "textures/Door.png");
    project.Write("materials/Switch.material.json",
                  R"({"color": [1, 1, 1], "texture": "textures/Door.png"})");
    // The first reload brings the texture into use, giving the second one a material that depends
    // on it.
    ASSERT_TRUE(session.scenes().Reload());
    Step(2);
    const Material* before = SwitchMaterial();
    ASSERT_NE(before->texture, nullptr);

    // Writes the same bytes back. The write alone counts as a change, and the material must be
    // read again although its own file was not touched.
    project.Write("textures/Door.png", project.Read("textures/Door.png"));
    ASSERT_TRUE(session.scenes().Reload());
    Step(2);
    EXPECT_NE(SwitchMaterial(), before);
    EXPECT_NE(SwitchMaterial()->texture, before->texture);
}

// Each broken file is reported at error level, the running scene stays, and once the file is
// mended the next reload takes it.
TEST_F(HotReloadTest, AFileWithProblemsIsReportedAndTheRunningSceneKept) {
    const std::string scene = project.Read("scenes/Room.scene.json");
    std::string misspelt = scene;
    // The search includes the word after the name to pick out one particular occurrence. The 12
    // characters replaced are the ten letters of the name and its two quotes, so the JSON stays
    // well formed and only the name is wrong.
    misspelt.replace(misspelt.find("\"DoorSystem\", \"smooth\""), 12, "\"DoorSistem\"");
    struct Case {
        const char* file;
        std::string text;
        const char* error;
    } cases[] = {
        {"materials/Switch.material.json", R"({"color": [0, 0, 1)",
         "materials/Switch.material.json:1:"},
        {"materials/Switch.material.json", R"({"colour": [0, 0, 1]})", "unknown field \"colour\""},
        {"materials/Switch.material.json", R"({"texture": "textures/none.png"})", "not found"},
        {"scenes/Room.scene.json", misspelt, "DoorSistem"},
        {"scenes/Room.scene.json", scene.substr(0, scene.size() / 2), "scenes/Room.scene.json"},
    };
    // Each pass breaks one file, expects a refusal, then restores the file and expects a reload,
    // so the next case starts from sound files.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        const std::string good = project.Read(c.file);
        // Fetched in every pass, because the successful reload at the end of the previous one
        // replaced the object.
        SceneObject* running = &Object("Switch");
        const Material* material = SwitchMaterial();
        // Cleared so that the messages found below belong to this case and not to an earlier one.
        log.Clear();
        project.Write(c.file, c.text);
        EXPECT_FALSE(session.scenes().Reload());
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error))
            << ::testing::PrintToString(log.Texts());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Reload of Room refused"));
        // Frames run after the refusal to show that nothing is swapped in late.
        Step(3);
        EXPECT_EQ(&Object("Switch"), running) << "the running scene is kept";
        EXPECT_EQ(SwitchMaterial(), material);

        project.Write(c.file, good);
        EXPECT_TRUE(session.scenes().Reload());
        Step(2);
        EXPECT_NE(&Object("Switch"), running);
    }
}

TEST_F(HotReloadTest, WatchingReloadsOnceAChangeHasSettled) {
    SceneFileWatch watch(session.scenes());
    EXPECT_FALSE(watch.PollNow()) << "nothing changed";
    project.Write("materials/Switch.material.json", R"({"color": [1, 0, 0]})");
    EXPECT_FALSE(watch.PollNow()) << "seen once: the writing may go on";
    // The second poll finds no further writing since the first, so the change counts as settled
    // and the reload happens.
    EXPECT_TRUE(watch.PollNow());
    Step(2);
    EXPECT_EQ(SwitchMaterial()->color, (Color{1.f, 0.f, 0.f, 1.f}));
    // Two polls are needed here: a change still thought to be new would give false on the first
    // and reload only on the second.
    EXPECT_FALSE(watch.PollNow());
    EXPECT_FALSE(watch.PollNow()) << "a reload takes the files as they are";
}

// The console's reload is F5's: taken when the files are sound, refused with the reason when not.
TEST_F(HotReloadTest, TheConsolesReloadReadsTheFilesAsF5Does) {
    Console console;
    SceneObject* running = &Object("Switch");
    project.Write("materials/Switch.material.json", R"({"color": [0, 0, 1]})");
    EXPECT_TRUE(console.Submit(world(), "reload"));
    Step(2);
    EXPECT_NE(&Object("Switch"), running);
    EXPECT_EQ(SwitchMaterial()->color, (Color{0.f, 0.f, 1.f, 1.f}));

    // Taken again because the reload above replaced the object. The refused one must leave this
    // new object in place.
    running = &Object("Switch");
    project.Write("materials/Switch.material.json", R"({"color": [0, 0, 1)");
    EXPECT_FALSE(console.Submit(world(), "reload"));
    EXPECT_NE(console.lines().back().text.find("reload refused"), std::string::npos);
    Step(2);
    EXPECT_EQ(&Object("Switch"), running);
}

}  // namespace
}  // namespace waymark::test
