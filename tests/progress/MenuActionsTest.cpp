// Pause, quit, links, the version label and the lightmap switch, as level lists call them.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/LevelSnippet.h"
#include "support/WorldFixture.h"
#include "waymark/core/SceneObject.h"
#include "waymark/game/logic/FunctionEvent.h"
#include "waymark/game/progress/LightmapSwitch.h"
#include "waymark/game/progress/NewBehaviourScript.h"
#include "waymark/game/progress/Pausing.h"
#include "waymark/game/progress/QuitGame.h"
#include "waymark/game/progress/openLinks.h"
#include "waymark/platform/Links.h"
#include "waymark/render/RenderSystem.h"
#include "waymark/ui/TextLabel.h"

namespace waymark::test {
namespace {

TEST_F(WorldFixture, PausingTogglesTimeScaleAndQuitEndsTheRun) {
    auto& o = Create("Menu");
    auto& pausing = o.AddComponent<game::Pausing>();
    pausing.OnPause.AddListener([] { Log::Info("paused"); });
    pausing.OnResume.AddListener([] { Log::Info("resumed"); });
    pausing._Toggle();
    EXPECT_EQ(world->time().timeScale, 0.f);
    pausing._Toggle();
    EXPECT_EQ(world->time().timeScale, 1.f);
    EXPECT_EQ(Infos(), (std::vector<std::string>{"paused", "resumed"}));

    o.AddComponent<game::QuitGame>().Quit();
    EXPECT_TRUE(world->quitRequested());
}

// A handler that records what it was given instead of starting a browser.
std::vector<std::string> gOpened;
bool Record(const std::string& url, std::string*) {
    gOpened.push_back(url);
    return true;
}

TEST_F(WorldFixture, LinksReachTheHandlerAsOneUntouchedTextAndRunNothing) {
    const std::filesystem::path marker =
        std::filesystem::temp_directory_path() / Concat("waymark_link_", getpid());
    const std::string nasty = Concat("https://example.org/a b\"c';touch ", marker.string(),
                                     " $(touch ", marker.string(), ") `id` | true &");
    auto errors = LoadLevelSnippet(*world, Concat(R"({"objects": [{"name": "Web", "components": [
        {"type": "openLinks"}]}, {"name": "Button", "components": [{"type": "FunctionEvent",
        "OnEvent": [{"target": "Web", "component": "openLinks", "operation": "OpenLink",
        "argument": )",
                                                  nlohmann::json(nasty).dump(), "}]}]}]}"));
    ASSERT_TRUE(errors.empty()) << errors.front();
    Step();
    world->FindObject("Web")->GetComponent<game::openLinks>()->OpenLink("https://example.org/x");
    EXPECT_EQ(Infos(), (std::vector<std::string>{"Would open link: https://example.org/x"}))
        << "headless: logged, not opened";

    gOpened.clear();
    const Links::Handler before = Links::SetHandler(&Record);
    world->FindObject("Button")
        ->GetComponent<game::FunctionEvent>()
        ->_Trigger();  // from level data
    world->FindObject("Web")->GetComponent<game::openLinks>()->OpenLink(nasty);
    Links::SetHandler(before);
    EXPECT_EQ(gOpened, (std::vector<std::string>{nasty, nasty}));
    EXPECT_FALSE(std::filesystem::exists(marker)) << "nothing ran";
}

TEST_F(WorldFixture, VersionLabelReadsTheProjectVersion) {
    world->settings().version = "1.2";
    // Set up before it awakes, as a level file is.
    world->BeginLoad();
    auto& label = Create("Version").AddComponent<TextLabel>();
    auto& v = Create("Writer").AddComponent<game::NewBehaviourScript>();
    v.versiontxt = Ref<TextLabel>(&label);
    Create("Unset").AddComponent<game::NewBehaviourScript>();
    world->EndLoad();
    Step();
    EXPECT_EQ(label.text, "Vesrion: 1.2");
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{"(Unset) [NewBehaviourScript.versiontxt]: is not set"}));
}

TEST_F(WorldFixture, LightmapSwitchHandsOverItsSetsAndReportsAShortColourArray) {
    Texture d0, c0, d1, c1, b0, bc0;
    // Set up before they awake, as a level file is.
    world->BeginLoad();
    auto& sw = Create("Lights").AddComponent<game::LightmapSwitch>();
    sw.darkLightMapDir = {&d0, &d1};
    sw.darklightmapColor = {&c0, &c1};
    sw.brightLightmapDir = {&b0};
    sw.brightLightmapColor = {&bc0};
    world->EndLoad();
    Step();
    RenderSystem& rs = world->EnsureSystem<RenderSystem>();
    const std::vector<LightmapData> dark{{&d0, &c0}, {&d1, &c1}}, bright{{&b0, &bc0}};
    sw._TurnOff();
    EXPECT_EQ(rs.lightmaps(), dark);
    sw._TurnOn();
    sw._TurnOn();
    EXPECT_EQ(rs.lightmaps(), bright);

    world->BeginLoad();
    auto& bad = Create("Bad").AddComponent<game::LightmapSwitch>();
    bad.darkLightMapDir = {&d0, &d1};
    bad.darklightmapColor = {&c0};
    world->EndLoad();
    Step();
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("(Bad) [LightmapSwitch.darklightmapColor]: index 1 is out of range"),
              std::string::npos)
        << Errors()[0];
    EXPECT_EQ(bad.darkLightmaps, (std::vector<LightmapData>{{&d0, &c0}, {}}));
    bad._TurnOff();
    EXPECT_EQ(Errors().size(), 1u) << "the sets are built once";
}

// A level's start list may switch the lighting before the switch's own start has run (the order
// of starts follows no file order): the sets are there all the same.
TEST_F(WorldFixture, LightmapSwitchCalledBeforeItsStartUsesItsSets) {
    Texture d0, c0;
    world->BeginLoad();
    auto& sw = Create("Lights").AddComponent<game::LightmapSwitch>();
    sw.darkLightMapDir = {&d0};
    sw.darklightmapColor = {&c0};
    world->EndLoad();
    sw._TurnOff();
    EXPECT_EQ(world->EnsureSystem<RenderSystem>().lightmaps(),
              (std::vector<LightmapData>{{&d0, &c0}}));
    Step();
    EXPECT_EQ(sw.darkLightmaps, (std::vector<LightmapData>{{&d0, &c0}}));
}

// The records belong to the level that set them: an additive load keeps them, and the next
// level of a single load starts with none, whatever the last switch did.
TEST_F(WorldFixture, LightmapRecordsEndWithTheLevelThatSetThem) {
    Texture d0, c0, b0, bc0;
    world->BeginLoad();
    auto& sw = Create("Lights").AddComponent<game::LightmapSwitch>();
    sw.darkLightMapDir = {&d0};
    sw.darklightmapColor = {&c0};
    sw.brightLightmapDir = {&b0};
    sw.brightLightmapColor = {&bc0};
    world->EndLoad();
    Step();
    RenderSystem& rs = world->EnsureSystem<RenderSystem>();
    sw._TurnOff();
    Scene& extra = world->CreateScene("Extra");
    Step();
    EXPECT_EQ(rs.lightmaps(), (std::vector<LightmapData>{{&d0, &c0}})) << "additive load";

    // What a single load does: every loaded scene goes, the next level comes in.
    world->UnloadScene(*scene);
    world->UnloadScene(extra);
    Scene& next = world->CreateScene("Next");
    world->SetActiveScene(next);
    EXPECT_TRUE(rs.lightmaps().empty()) << "the next level draws without the dark set";
    Step();
    EXPECT_TRUE(rs.lightmaps().empty());

    // A switch kept across loads sets the records of the level it is in now.
    world->BeginLoad();
    auto& kept = Create("Kept").AddComponent<game::LightmapSwitch>();
    world->DontDestroyOnLoad(kept.object());
    kept.brightLightmapDir = {&b0};
    kept.brightLightmapColor = {&bc0};
    world->EndLoad();
    Step();
    kept._TurnOn();
    EXPECT_EQ(rs.lightmaps(), (std::vector<LightmapData>{{&b0, &bc0}}));
    world->UnloadScene(next);
    world->SetActiveScene(world->CreateScene("Last"));
    EXPECT_TRUE(rs.lightmaps().empty());
}

}  // namespace
}  // namespace waymark::test
