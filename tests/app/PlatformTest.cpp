/*
 * Checks how a level settles between PC and Mobile controls, and what acts on that choice. A
 * manager component combines its own setting with the running platform and publishes the result in
 * the static staticSelectedPlatform, which a checker reads to raise one of two event lists. The
 * tests load small JSON levels into the fixture's world and read the static straight afterwards.
 * The platform is pinned with Platform::SetOverride before a load, so results do not depend on the
 * machine, and the decision stays when its scene is unloaded.
 */
#include <gtest/gtest.h>

#include "support/LevelSnippet.h"
#include "support/WorldFixture.h"
#include "waymark/game/input/SystemPlatformChecker.h"
#include "waymark/game/input/SystemPlatformManager.h"
#include "waymark/input/TouchScreenCheck.h"
#include "waymark/platform/Platform.h"

namespace waymark::test {
namespace {

using game::PlatformKind;
using game::SystemPlatformManager;

struct PlatformCase {
    const char* selected;
    RuntimePlatform running;
    PlatformKind decision;
    const char* logLine;  // "" for none
};

// An explicit PC or Mobile wins even on the opposite platform and logs nothing. Auto gives PC for
// the Windows and macOS players and Mobile for the others listed, the editor and Linux included.
// Each pair of setting and platform may appear once, because it becomes the test's name and
// GoogleTest wants those unique.
const PlatformCase kCases[] = {
    {"PC", RuntimePlatform::Android, PlatformKind::PC, ""},
    {"Mobile", RuntimePlatform::WindowsPlayer, PlatformKind::Mobile, ""},
    {"Auto", RuntimePlatform::WindowsPlayer, PlatformKind::PC, "Current Platform: PC"},
    {"Auto", RuntimePlatform::OSXPlayer, PlatformKind::PC, "Current Platform: PC"},
    {"Auto", RuntimePlatform::Android, PlatformKind::Mobile, "Current Platform: Mobile"},
    {"Auto", RuntimePlatform::IPhonePlayer, PlatformKind::Mobile, "Current Platform: Mobile"},
    {"Auto", RuntimePlatform::Editor, PlatformKind::Mobile, "Current Platform: Mobile"},
    {"Auto", RuntimePlatform::LinuxPlayer, PlatformKind::Mobile, "Current Platform: Mobile"},
};

// Readable names in test lists and failures: "Auto_on_android".
std::string CaseName(const PlatformCase& c) {
    std::string n = std::string(c.selected) + "_on_" + Platform::Name(c.running);
    // GoogleTest accepts only letters, digits and underscores in a parameter's name. The cast is
    // needed because isalnum is undefined for a negative char.
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PlatformCase; without it, failures would show the struct as raw bytes.
void PrintTo(const PlatformCase& c, std::ostream* os) {
    *os << CaseName(c);
}

class PlatformSelection : public WorldFixture,
                          public ::testing::WithParamInterface<PlatformCase> {};

TEST_P(PlatformSelection, ResolvesAndPublishesWhenCreated) {
    const PlatformCase& c = GetParam();
    // Has to come before the load: the manager decides while it is being created, and no Step
    // follows before the checks.
    Platform::SetOverride(c.running);
    auto errors = LoadLevelSnippet(*world, std::string(R"({"objects": [{"name": "M", "components": [
        {"type": "SystemPlatformManager", "selectedPlatform": ")") +
                                               c.selected + R"("}]}]})");
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(*SystemPlatformManager::staticSelectedPlatform, c.decision);
    // The component's own field takes the decision too, so a manager set to Auto reads PC or
    // Mobile afterwards.
    EXPECT_EQ(world->FindObject("M")->GetComponent<SystemPlatformManager>()->selectedPlatform,
              c.decision);
    // An empty logLine starts with the null character and takes the else branch. Both branches
    // compare the full list, so an extra info line fails the case.
    if (*c.logLine)
        EXPECT_EQ(Infos(), std::vector<std::string>{c.logLine});
    else
        EXPECT_TRUE(Infos().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, PlatformSelection, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return CaseName(info.param); });

class PlatformTest : public WorldFixture {};

TEST_F(PlatformTest, DetectionMatchesTheBuildAndTheOverrideIsReset) {
    EXPECT_EQ(Platform::Running(), Platform::Detected());
#if defined(__linux__) && !defined(__ANDROID__)
    // Android's compilers define __linux__ as well, hence the second half of the condition above.
    EXPECT_EQ(Platform::Detected(), RuntimePlatform::LinuxPlayer);
#endif
    Platform::SetOverride(RuntimePlatform::IPhonePlayer);
    EXPECT_EQ(Platform::Running(), RuntimePlatform::IPhonePlayer);
    world = std::make_unique<World>();  // a new application context: no override
    EXPECT_EQ(Platform::Running(), Platform::Detected());
    // Left unset on purpose: FromName fills it for a known name, and it is not read after the
    // unknown one.
    RuntimePlatform p;
    EXPECT_TRUE(Platform::FromName("macos", p));
    EXPECT_EQ(p, RuntimePlatform::OSXPlayer);
    EXPECT_FALSE(Platform::FromName("amiga", p));
}

TEST_F(PlatformTest, TheLaterLevelsManagerOverwritesTheDecision) {
    ASSERT_TRUE(LoadLevelSnippet(*world, R"({"objects": [{"name": "A", "components": [
        {"type": "SystemPlatformManager", "selectedPlatform": "PC"}]}]})")
                    .empty());
    EXPECT_EQ(*SystemPlatformManager::staticSelectedPlatform, PlatformKind::PC);
    world->UnloadScene(*scene);
    Step();
    EXPECT_EQ(*SystemPlatformManager::staticSelectedPlatform, PlatformKind::PC)
        << "the decision outlives the level that made it";
    // The fixture's pointer moves to the new scene, since the one it named has been unloaded.
    scene = &world->CreateScene("Second");
    ASSERT_TRUE(LoadLevelSnippet(*world, R"({"objects": [{"name": "B", "components": [
        {"type": "SystemPlatformManager", "selectedPlatform": "Mobile"}]}]})")
                    .empty());
    EXPECT_EQ(*SystemPlatformManager::staticSelectedPlatform, PlatformKind::Mobile);
}

TEST_F(PlatformTest, CheckerRaisesTheListOfTheDecision) {
    ASSERT_TRUE(LoadLevelSnippet(*world, R"({"objects": [
        {"name": "Log", "components": [{"type": "Debuging", "DebugText": "pc list"}]},
        {"name": "Log2", "components": [{"type": "Debuging", "DebugText": "mobile list"}]},
        {"name": "C", "components": [{"type": "SystemPlatformChecker",
           "OnPc": [{"target": "Log", "component": "Debuging", "operation": "_Toggle"}],
           "OnMobile": [{"target": "Log2", "component": "Debuging", "operation": "_Toggle"}]}]}]})")
                    .empty());
    auto& checker = *world->FindObject("C")->GetComponent<game::SystemPlatformChecker>();
    checker._Check();
    EXPECT_TRUE(Infos().empty()) << "no decision yet: nothing raised, nothing logged";
    // Set by hand and not through a manager, so that the log holds only what the checker and its
    // lists write.
    SystemPlatformManager::staticSelectedPlatform = PlatformKind::PC;
    checker._Check();
    SystemPlatformManager::staticSelectedPlatform = PlatformKind::Mobile;
    checker._Check();
    // The log runs on over both calls: each check writes its own line first, then raises the one
    // list that fits.
    EXPECT_EQ(Infos(), (std::vector<std::string>{"Running on a PC or Mac platform.", "pc list",
                                                 "Running on a mobile platform.", "mobile list"}));
}

// The demo's first scene: the touch check turns on the manager that fits, so a desktop gets
// desktop controls (whatever Auto would say on Linux) and a touch screen touch controls.
TEST_F(PlatformTest, TouchScreenCheckTurnsOnTheManagerThatFits) {
    struct Case {
        RuntimePlatform running;
        int touchFlag;  // -1: not given, 0 or 1: the command's --touch
        PlatformKind decision;
    } cases[] = {
        {RuntimePlatform::LinuxPlayer, -1, PlatformKind::PC},
        {RuntimePlatform::WindowsPlayer, -1, PlatformKind::PC},
        {RuntimePlatform::LinuxPlayer, 1, PlatformKind::Mobile},
        {RuntimePlatform::Android, -1, PlatformKind::Mobile},
        {RuntimePlatform::IPhonePlayer, -1, PlatformKind::Mobile},
        {RuntimePlatform::Android, 0, PlatformKind::PC},
    };
    for (const Case& c : cases) {
        Platform::SetOverride(c.running);
        if (c.touchFlag >= 0) Platform::SetTouchScreen(c.touchFlag == 1);
        scene = &world->CreateScene(std::string("Init ") + Platform::Name(c.running));
        // Both managers start inactive, so neither decides during creation. The touch check raises
        // one of its lists, which calls the ObjectActivator on Touch or Desktop, and that one
        // switches on the Manager below it. The two share a name and are told apart by their
        // paths.
        ASSERT_TRUE(LoadLevelSnippet(*world, R"({"objects": [
            {"name": "Controls", "components": [{"type": "TouchScreenCheck",
              "OnTouchScreen": [{"target": "Controls/Touch", "component": "ObjectActivator", "operation": "_ActivateObject"}],
              "OnNoTouchScreen": [{"target": "Controls/Desktop", "component": "ObjectActivator", "operation": "_ActivateObject"}]}]},
            {"name": "Desktop", "parent": "Controls", "components": [{"type": "ObjectActivator", "Objects": ["Controls/Desktop/Manager"]}]},
            {"name": "Manager", "parent": "Controls/Desktop", "active": false, "components": [{"type": "SystemPlatformManager", "selectedPlatform": "PC"}]},
            {"name": "Touch", "parent": "Controls", "components": [{"type": "ObjectActivator", "Objects": ["Controls/Touch/Manager"]}]},
            {"name": "Manager", "parent": "Controls/Touch", "active": false, "components": [{"type": "SystemPlatformManager", "selectedPlatform": "Mobile"}]}
        ]})")
                        .empty());
        // On Linux the second and third kinds of answer meet: no flag gives PC, while a flag of 1
        // gives Mobile. On Android a flag of 0 turns Mobile into PC.
        EXPECT_EQ(*SystemPlatformManager::staticSelectedPlatform, c.decision)
            << Platform::Name(c.running) << " touch " << c.touchFlag;
        // The next round creates objects of the same names, so this scene has to go first.
        world->UnloadScene(*scene);
        Step();
    }
}

}  // namespace
}  // namespace waymark::test
