// Characters on the navigation mesh: walking round an obstacle to a target, holding position,
// chasing a moving player and giving up, noticing being looked at; and the mesh itself (built
// once per scene file and geometry, unreachable targets).

#include <gtest/gtest.h>

#include <cmath>

#include "support/LevelSnippet.h"
#include "support/WorldFixture.h"
#include "waymark/game/characters/NavmeshNpcAi.h"
#include "waymark/level/ProjectFile.h"
#include "waymark/game/characters/OnSightChecker.h"
#include "waymark/game/characters/morvekChaseAI.h"
#include "waymark/nav/NavAgent.h"
#include "waymark/nav/NavSystem.h"
#include "waymark/physics/BoxCollider.h"
#include "waymark/render/Camera.h"
#include "waymark/render/Renderer.h"

namespace waymark::test {
namespace {

using namespace waymark::game;

// Counts the calls a list makes to it, with the frame of the last one.
class TestArrivals : public Component {
public:
    // Labels are kept in call order, so one probe wired to several lists shows both which of them
    // fired and in what sequence.
    void Hit(std::string label) {
        calls.push_back(label);
        lastFrame = world().time().frameCount;
    }
    std::vector<std::string> calls;
    // Stays 0 until the first Hit, so it says something only when calls is not empty.
    uint64_t lastFrame = 0;
};
// These strings are looked up elsewhere: Wire finds "Hit" by name, and the level text in
// LevelDataPlacesAnAgentWithProjectSizes names both the type and the operation. A rename has to be
// made in all of those places.
WAYMARK_COMPONENT(TestArrivals, "TestArrivals") {
    type.Operation<&TestArrivals::Hit>("Hit");
}

class NavigationTest : public WorldFixture {
protected:
    // The probe lives in the world the base fixture has already made. A test that replaces that
    // world loses the object behind this reference, so it must not use probe or Wire afterwards
    // and needs a receiver of its own.
    NavigationTest() : probe(Create("Probe").AddComponent<TestArrivals>()) {}

    // The position is the centre of the box and the size its full extent. A floor at y = -0.5 that
    // is 1 high therefore has its top at 0.
    SceneObject& Box(const char* name, Vec3 position, Vec3 size, int layer = 0) {
        SceneObject& o = Create(name);
        o.transform().SetPosition(position);
        o.SetLayer(layer);
        o.AddComponent<BoxCollider>().size = size;
        return o;
    }
    // A 20 x 20 floor with its top at y = 0, and a wall across the middle.
    void Course() {
        Box("Floor", {0.f, -0.5f, 0.f}, {20.f, 1.f, 20.f});
        // The wall covers x from -4 to 4 and z from -0.25 to 0.25. The floor reaches x = 10 on
        // both sides, which leaves a 6-unit passage at either end.
        Box("Wall", {0.f, 1.f, 0.f}, {8.f, 2.f, 0.5f});
    }
    // Adds only the agent. Each test puts the AI component on afterwards, so the AI finds a
    // NavAgent on its object; without one it reports an error every frame.
    SceneObject& Character(const char* name, Vec3 at) {
        SceneObject& o = Create(name);
        o.transform().SetPosition(at);
        o.AddComponent<NavAgent>();
        return o;
    }
    // The label travels with the entry as its fixed argument. The looked-up operation is
    // dereferenced unchecked, which relies on Hit being registered with a string parameter.
    void Wire(EventList& list, const char* label) {
        list.AddEntry(probe, *probe.type().FindOperation("Hit", ArgKind::String),
                      Arg::String(label));
    }

    TestArrivals& probe;
};

TEST_F(NavigationTest, WalksRoundTheWallAndArrivesOnce) {
    Course();
    SceneObject& npc = Character("Npc", {0.f, 0.f, -4.f});
    auto& ai = npc.AddComponent<NavmeshNpcAi>();
    // With canMove false the character would take itself as the target and arrive at once, as
    // HoldingUndoesAFarDestination shows, and the check for an empty probe below would fail.
    ai.canMove = true;
    Wire(ai.OnReachedDestination, "arrived");
    SceneObject& target = Create("Target");
    target.transform().SetPosition({0.f, 0.f, 4.f});

    Step(2);
    EXPECT_TRUE(probe.calls.empty()) << "an idle character has not arrived anywhere";
    ai._SetNpcDestination(&target);
    float widest = 0.f;
    // Ends at the first arrival. The way round is about 2 x 5.7 = 11.3 units, so at 3.5 u/s and
    // 0.02 s a frame it takes some 160 frames plus the time to speed up; 500 is a generous limit.
    for (int i = 0; i < 500 && probe.calls.empty(); ++i) {
        Step();
        widest = std::max(widest, std::abs(npc.transform().position().x));
    }
    ASSERT_EQ(probe.calls.size(), 1u);
    // The wall ends at x = 4, so a character that walked through it instead of round it would stay
    // near x = 0 and fail here.
    EXPECT_GT(widest, 4.f) << "the path goes round the 8-unit wall";
    EXPECT_LT(glm::distance(npc.transform().position(), target.transform().position()), 0.5f);
    EXPECT_TRUE(ai.ReachedDestination);
    EXPECT_FALSE(ai.followD);
    EXPECT_TRUE(npc.GetComponent<NavAgent>()->isStopped);
    // Arrived: a target that moves on is not followed until the next destination.
    target.transform().SetPosition({5.f, 0.f, 5.f});
    const Vec3 rest = npc.transform().position();
    Step(50);
    EXPECT_EQ(probe.calls.size(), 1u);
    EXPECT_LT(glm::distance(npc.transform().position(), rest), 0.05f);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(NavigationTest, AFollowerFasterThanItsWalkingTargetReachesIt) {
    // Whatever the agent's size, top speed 3.5 against a target walking 1.2 to 1.5 u/s.
    struct Case {
        float radius;
        float targetSpeed;
    };
    // The last case is the slowest chase: 3.5 against 3 closes only 0.5 u/s, so the 4 units of
    // lead along x alone take about 8 s of the 20 s allowed.
    const Case cases[] = {{0.2f, 1.5f}, {0.5f, 1.2f}, {0.5f, 1.5f}, {1.f, 1.5f},
                          {1.5f, 1.5f}, {2.f, 3.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << ", target " << c.targetSpeed);
        // A new world for each case keeps agents and meshes of the previous one out. The scene
        // pointer has to be replaced along with it, and the fixture's probe is gone, hence the
        // separate arrivals object.
        world = std::make_unique<World>();
        scene = &world->CreateScene("Test");
        TestArrivals& arrivals = Create("Arrivals").AddComponent<TestArrivals>();
        Box("Floor", {0.f, -0.5f, 0.f}, {60.f, 1.f, 20.f});
        SceneObject& npc = Character("Npc", {-24.f, 0.f, -2.f});
        npc.GetComponent<NavAgent>()->radius = c.radius;
        auto& ai = npc.AddComponent<NavmeshNpcAi>();
        ai.canMove = true;
        ai.OnReachedDestination.AddEntry(
            arrivals, *arrivals.type().FindOperation("Hit", ArgKind::String), Arg::String("at"));
        SceneObject& target = Create("Target");
        target.transform().SetPosition({-20.f, 0.f, 0.f});
        Step();
        ai._SetNpcDestination(&target);
        float gap = 0.f;
        for (int i = 0; i < 1000 && arrivals.calls.empty(); ++i) {
            // The target moves before the frame is stepped, so the follower is always up to one
            // frame of its motion behind: 1.5 x 0.02 = 0.03 units.
            target.transform().SetPosition(target.transform().position() +
                                           Vec3(c.targetSpeed * kDt, 0.f, 0.f));
            Step();
            // Height is left out of the gap, so only the distance along the floor counts.
            const Vec3 d = target.transform().position() - npc.transform().position();
            gap = std::sqrt(d.x * d.x + d.z * d.z);
        }
        ASSERT_EQ(arrivals.calls.size(), 1u) << "still " << gap << " behind after 20 s";
        // A followed goal is handed to the crowd again once it has moved 0.05 (and a frame on).
        EXPECT_LT(gap, 0.2f + 0.05f + c.targetSpeed * kDt);
    }
}

TEST_F(NavigationTest, HoldingUndoesAFarDestination) {
    Course();
    // canMove is left at its default here, which is what puts the character on hold.
    SceneObject& npc = Character("Npc", {3.f, 0.f, -4.f});
    auto& ai = npc.AddComponent<NavmeshNpcAi>();
    Wire(ai.OnReachedDestination, "arrived");
    SceneObject& far = Create("Far");
    far.transform().SetPosition({-6.f, 0.f, 6.f});
    Step(5);
    ASSERT_EQ(probe.calls.size(), 1u) << "canMove false: it targets itself and arrives";
    // Far is about 13.5 units away. In the 100 frames that follow, which are 2 s, an agent at 3.5
    // u/s could cover nearly 7 units, so staying within 0.5 of the start shows that the hold won.
    ai._SetNpcDestination(&far);
    Step(100);
    EXPECT_LT(glm::distance(npc.transform().position(), Vec3(3.f, 0.f, -4.f)), 0.5f)
        << "the hold takes over again";
    EXPECT_EQ(probe.calls.size(), 2u) << "and it arrives at its own place once more";
}

TEST_F(NavigationTest, ChaserFollowsAMovingPlayerUntilGoBack) {
    Course();
    SceneObject& player = Create("Player");
    player.transform().SetPosition({-6.f, 0.f, -6.f});
    SceneObject& chaser = Character("Chaser", {6.f, 0.f, -6.f});
    auto& chase = chaser.AddComponent<morvekChaseAI>();
    chase.player = &player;
    for (int i = 0; i < 150; ++i) {
        // The player moves 0.04 a frame, or 2 u/s, from x = -6 to just short of 0. Both stay at z
        // = -6, well clear of the wall, so no detour affects the distance.
        player.transform().SetPosition({-6.f + i * 0.04f, 0.f, -6.f});
        Step();
    }
    EXPECT_LT(glm::distance(chaser.transform().position(), player.transform().position()), 1.5f);
    chase.GoBack();
    Step(40);  // it slows down where it is
    const Vec3 rest = chaser.transform().position();
    for (int i = 0; i < 100; ++i) {
        // The player now walks from z = -8 to 1.9 along x = 0, close by the spot near (0, -6)
        // where the chaser came to rest. A chaser that still followed would be drawn away from it.
        player.transform().SetPosition({0.f, 0.f, -8.f + i * 0.1f});
        Step();
    }
    EXPECT_LT(glm::distance(chaser.transform().position(), rest), 0.1f) << "never resumes";
}

TEST_F(NavigationTest, MissingAgentOrPlayerIsReportedEachFrame) {
    Course();
    SceneObject& lone = Create("Lone");
    lone.AddComponent<NavmeshNpcAi>();
    // This one has its agent but no player, while Lone has no agent. Each object therefore lacks
    // exactly one thing and raises exactly one kind of error.
    Character("Chaser", {5.f, 0.f, 5.f}).AddComponent<morvekChaseAI>();
    Step(3);
    const auto errors = Errors();
    // Three steps must give three errors: fewer would mean a report only on the first frame, more
    // would mean several in one frame.
    EXPECT_EQ(std::count(errors.begin(), errors.end(),
                         "(Lone) [NavmeshNpcAi.agent]: no NavAgent on this object"),
              3);
    EXPECT_EQ(
        std::count(errors.begin(), errors.end(), "(Chaser) [morvekChaseAI.player]: is not set"), 3);
}

TEST_F(NavigationTest, AgentsStandStillAtTimeScaleZero) {
    Course();
    SceneObject& npc = Character("Npc", {0.f, 0.f, -4.f});
    // The goal is 4 units off. The 10 frames before the pause and the 10 after it cover at most 20
    // x 0.02 x 3.5 = 1.4 units, so the agent is still under way at the last check and cannot be
    // standing still because it arrived.
    npc.GetComponent<NavAgent>()->SetDestination({0.f, 0.f, -8.f});
    Step(10);
    const Vec3 at = npc.transform().position();
    world->time().timeScale = 0.f;
    Step(20);
    // Compared exactly, without a tolerance: at time scale 0 even a tiny drift is a failure.
    EXPECT_EQ(npc.transform().position(), at);
    world->time().timeScale = 1.f;
    Step(10);
    EXPECT_NE(npc.transform().position(), at);
}

TEST_F(NavigationTest, UnreachableDestinationIsReportedOnceAndApproached) {
    Course();
    // The island begins at z = 28 and the floor ends at z = 10, so 18 units of nothing lie between
    // them.
    Box("Island", {0.f, -0.5f, 30.f}, {4.f, 1.f, 4.f});  // a floor of its own, out of reach
    SceneObject& npc = Character("Npc", {0.f, 0.f, -4.f});
    auto* agent = npc.GetComponent<NavAgent>();
    for (int i = 0; i < 400; ++i) {
        // The same goal is set again every frame. A warning for each call would give 400 of them,
        // so the count of 1 below proves that repeats are recognised.
        agent->SetDestination({0.f, 0.f, 30.f});
        Step();
    }
    size_t warnings = 0;
    for (const auto& l : log.lines)
        if (l.level == LogLevel::Warning && l.text.find("cannot be reached") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1u);
    EXPECT_GT(npc.transform().position().z, 8.f) << "it walks to the floor's far edge";
}

TEST_F(NavigationTest, MeshIsBuiltOncePerSceneFileAndGeometry) {
    AppContext app;  // the run that keeps the meshes
    for (int run = 0; run < 2; ++run) {
        // The world is destroyed at the end of each run, so only the shared context can carry the
        // mesh from the first run to the second.
        World w(app);
        Scene& s = w.CreateScene("Yard", "scenes/yard.scene.json");
        SceneObject& floor = w.CreateObject("Floor", &s);
        floor.AddComponent<BoxCollider>().size = {10.f, 1.f, 10.f};
        // Asking for the mesh is enough to have it built; no frame is stepped here.
        ASSERT_NE(NavSystem::Of(w).MeshFor(w, s), nullptr);
    }
    EXPECT_EQ(NavSystem::buildCount(app), 1);
    World w(app);
    Scene& s = w.CreateScene("Yard", "scenes/yard.scene.json");
    // Same scene name and file, but the floor is 12 wide instead of 10. The file path alone must
    // not be enough to reuse a mesh.
    w.CreateObject("Floor", &s).AddComponent<BoxCollider>().size = {12.f, 1.f, 10.f};
    ASSERT_NE(NavSystem::Of(w).MeshFor(w, s), nullptr);
    EXPECT_EQ(NavSystem::buildCount(app), 2) << "other geometry builds anew";
    World alone;
    Scene& again = alone.CreateScene("Yard", "scenes/yard.scene.json");
    // The floor has the first yard's size again, so a build here can only come from the separate
    // context and not from changed geometry.
    alone.CreateObject("Floor", &again).AddComponent<BoxCollider>().size = {10.f, 1.f, 10.f};
    ASSERT_NE(NavSystem::Of(alone).MeshFor(alone, again), nullptr);
    EXPECT_EQ(NavSystem::buildCount(app), 2) << "a world with its own context builds its own";
    EXPECT_EQ(NavSystem::buildCount(alone.app()), 1);
}

class SightTest : public NavigationTest {
protected:
    // The base constructor has run by now, so the probe exists and Wire can be used. The wall
    // covers x from -1 to 1 at z = 5, squarely between the camera and the watched box at z = 10.
    SightTest() {
        SceneObject& cam = Create("Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>();  // at the origin, looking along +Z
        Box("Wall", {0.f, 0.f, 5.f}, {2.f, 2.f, 0.2f}, kWallLayer);
        SceneObject& o = Box("Watched", {0.f, 0.f, 10.f}, {1.f, 1.f, 1.f});
        o.AddComponent<Renderer>();
        checker = &o.AddComponent<OnSightChecker>();
        Wire(checker->OnSight, "OnSight");
        Wire(checker->OutSight, "OutSight");
    }
    // Differs from layer 0, which the watched box keeps, so a mask can take in the box and leave
    // out the wall.
    static constexpr int kWallLayer = 8;
    OnSightChecker* checker = nullptr;
};

TEST_F(SightTest, SteppingOutFromBehindAWallAndTurningAway) {
    checker->layerMask = LayerMask::All();
    Step(3);
    // Visible and on sight are two things: behind the wall isVisible is already true, yet OnSight
    // has not been raised.
    EXPECT_TRUE(checker->isVisible);
    EXPECT_TRUE(probe.calls.empty()) << "behind the wall";
    // The straight line from the camera to x = 4, z = 10 passes z = 5 at x = 2, clear of the
    // wall's edge at x = 1.
    checker->transform().SetPosition({4.f, 0.f, 10.f});
    Step(3);
    EXPECT_EQ(probe.calls, std::vector<std::string>{"OnSight"});
    checker->transform().SetPosition({0.f, 0.f, 10.f});
    Step(3);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"OnSight", "OutSight"}));
    // Turning away ends the visibility, which raises OutSight though it was not on sight.
    world->FindObject("Camera")->transform().SetEulerAngles({0.f, 180.f, 0.f});
    Step(2);
    EXPECT_FALSE(checker->isVisible);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"OnSight", "OutSight", "OutSight"}));
}

TEST_F(SightTest, AWallOutsideTheMaskDoesNotBlock) {
    // The box stands behind the wall as before. Only the mask differs, so the OnSight below is due
    // to the wall's layer being left out.
    checker->layerMask = LayerMask::Of(0);
    Step(3);
    EXPECT_EQ(probe.calls, std::vector<std::string>{"OnSight"});
    EXPECT_TRUE(checker->isOnSight);
}

TEST_F(NavigationTest, AgentsStandOnALevelFloorAtEveryAllowedSlope) {
    // Floors with their tops at 0 and off the mesh's height grid; the agent stands on the top.
    struct Case {
        float slope;
        float floorTop;
    };
    const Case cases[] = {{0.f, 0.f}, {0.f, 0.37f}, {45.f, 0.f}, {45.f, 1.13f}, {90.f, -0.61f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slope " << c.slope << ", floor top " << c.floorTop);
        world = std::make_unique<World>();
        scene = &world->CreateScene("Test");
        // Set before MeshFor is called, because the mesh is built on that request.
        world->settings().navigation.agentSlope = c.slope;
        // The centre lies half the height below the wanted top: for a top at 1.13 it is 0.63.
        Box("Floor", {0.f, c.floorTop - 0.5f, 0.f}, {12.f, 1.f, 12.f});
        SceneObject& npc = Character("Npc", {-3.f, c.floorTop, -3.f});
        // An ASSERT would leave the whole test; recording the failure and going on lets the
        // remaining slopes and heights still be checked.
        if (!NavSystem::Of(*world).MeshFor(*world, *scene)) {
            ADD_FAILURE() << "no navigation mesh";
            continue;
        }
        Step();
        EXPECT_NEAR(npc.transform().position().y, c.floorTop, 0.01f);
        npc.GetComponent<NavAgent>()->SetDestination({3.f, c.floorTop, 3.f});
        // The height is checked in every frame, so a dip or a hop halfway is caught too. The
        // diagonal is about 8.5 units, and 200 frames at 3.5 u/s allow up to 14.
        for (int i = 0; i < 200; ++i) {
            Step();
            ASSERT_NEAR(npc.transform().position().y, c.floorTop, 0.01f) << "frame " << i;
        }
        EXPECT_LT(npc.GetComponent<NavAgent>()->remainingDistance(), 0.2f);
        EXPECT_TRUE(Errors().empty()) << Errors().front();
    }
}

TEST_F(NavigationTest, LevelDataPlacesAnAgentWithProjectSizes) {
    world->settings().navigation.agentRadius = 0.3f;
    // The walk is driven by data alone: OnStart calls _SetNpcDestination with the name Post, and
    // the arrival list calls Hit on Log.
    auto errors = LoadLevelSnippet(*world, R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
        {"name": "Guard", "position": [0, 0, -3],
         "components": [{"type": "NavAgent", "speed": 2, "stoppingDistance": 0.1},
                        {"type": "NavmeshNpcAi", "canMove": true,
                         "OnReachedDestination": [{"target": "Log", "component": "TestArrivals",
                                                   "operation": "Hit", "argument": "there"}]},
                        {"type": "OnStart", "customEvent": [{"target": "Guard",
                          "component": "NavmeshNpcAi", "operation": "_SetNpcDestination",
                          "argument": "Post"}]}]},
        {"name": "Post", "position": [0, 0, 3]},
        {"name": "Log", "components": [{"type": "TestArrivals"}]}]})");
    ASSERT_TRUE(errors.empty()) << errors.front();
    // From z = -3 to 3 at speed 2 takes about 3 s; 300 frames give 6 s.
    Step(300);
    EXPECT_EQ(world->FindObject("Log")->GetComponent<TestArrivals>()->calls,
              std::vector<std::string>{"there"});
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace waymark::test

namespace waymark::test {
namespace {

TEST(NavigationSettingsTest, ProjectFileSetsTheAgentSizeAndRefusesBadOnes) {
    struct Case {
        const char* navigation;
        const char* problem;  // empty: loads
    };
    const Case cases[] = {
        {R"({"agentRadius": 0.3, "agentHeight": 1.8, "agentClimb": 0, "agentSlope": 30})", ""},
        {R"({"agentRadius": 0})", "/navigation/agentRadius: out of range: expected a number above 0 to 100"},
        {R"({"agentSlope": 95})", "/navigation/agentSlope: out of range: expected a number from 0 to 90"},
        {R"({"agentHieght": 2})", "did you mean \"agentHeight\"?"},
        {R"([1])", "/navigation: expected an object"},
    };
    for (const Case& c : cases) {
        LevelReport report;
        // The fragment is pasted in as the value of "navigation" inside an otherwise valid
        // project, so any problem reported comes from the fragment.
        auto doc = ParseLevelJson(std::string(R"({"scenes": ["scenes/Init.scene.json"], "navigation": )") +
                                      c.navigation + "}",
                                  "game.json", report);
        ASSERT_TRUE(doc) << c.navigation;
        ProjectFile project;
        const bool ok =
            ParseProjectFile(*doc, WAYMARK_SOURCE_DIR "/demo/game.json", project, report);
        if (!*c.problem) {
            EXPECT_TRUE(ok) << report.Lines().front();
            // These numbers belong to the one case that loads. Another loading case with other
            // sizes would need its expected values in the table.
            EXPECT_FLOAT_EQ(project.settings.navigation.agentRadius, 0.3f);
            EXPECT_FLOAT_EQ(project.settings.navigation.agentSlope, 30.f);
            continue;
        }
        EXPECT_FALSE(ok) << c.navigation;
        const auto lines = report.Lines();
        // Exactly one line: a bad value must not set off follow-on problems.
        ASSERT_EQ(lines.size(), 1u) << c.navigation;
        EXPECT_NE(lines[0].find(c.problem), std::string::npos) << lines[0];
    }
}

}  // namespace
}  // namespace waymark::test
