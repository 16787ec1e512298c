// What the navigation debug view and the trace tell a designer: the mesh and each agent's path
// as debug shapes, and the trace lines of path requests, arrivals and halts.

#include <gtest/gtest.h>

#include <algorithm>

#include "support/WorldFixture.h"
#include "waymark/game/characters/NavmeshNpcAi.h"
#include "waymark/nav/NavAgent.h"
#include "waymark/nav/NavDebugView.h"
#include "waymark/nav/NavMesh.h"
#include "waymark/nav/NavSystem.h"
#include "waymark/physics/BoxCollider.h"
#include "waymark/render/DebugLines.h"
#include "waymark/render/RenderSystem.h"

namespace waymark::test {
namespace {

using namespace waymark::game;

// Builds a small course from box colliders, lets agents walk on the navmesh made from it, and
// checks what navigation reports: coloured shapes in the renderer's DebugLines and text at trace
// level. A test places floor, obstacles and agents first and then steps the world, because paths
// and shapes are read after frames have run. Shapes are told apart by colour and traces by part of
// their text. The destructor turns trace off even when a failed ASSERT ends a test early, so the
// static switch does not carry over into the next one.
class NavDebugTest : public WorldFixture {
protected:
    ~NavDebugTest() override { Log::SetTraceEnabled(false); }

    SceneObject& Box(const char* name, Vec3 position, Vec3 size) {
        SceneObject& o = Create(name);
        o.transform().SetPosition(position);
        o.AddComponent<BoxCollider>().size = size;
        return o;
    }
    // A 20 x 20 floor with its top at y = 0 and an 8-unit wall across the middle.
    void Course() {
        Box("Floor", {0.f, -0.5f, 0.f}, {20.f, 1.f, 20.f});
        // Centre and size put the wall at x from -4 to 4, so a way round it has to pass one of
        // those ends.
        Box("Wall", {0.f, 1.f, 0.f}, {8.f, 2.f, 0.5f});
    }
    NavAgent& Agent(const char* name, Vec3 at) {
        SceneObject& o = Create(name);
        o.transform().SetPosition(at);
        return o.AddComponent<NavAgent>();
    }
    std::vector<std::string> Traces() const { return log.Texts(LogLevel::Trace); }
    static bool Has(const std::vector<std::string>& lines, std::string_view fragment) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(fragment) != std::string::npos;
        });
    }
    static int Count(const std::vector<DebugSegment>& segments, const Color& color) {
        // Segments store their colour packed, so the wanted colour is packed the same way and
        // compared exactly.
        const uint32_t packed = DebugLines::Pack(color);
        return static_cast<int>(
            std::count_if(segments.begin(), segments.end(),
                          [&](const DebugSegment& s) { return s.rgba == packed; }));
    }
};

TEST_F(NavDebugTest, PathCornersLeadRoundTheWallFromTheAgentToItsDestination) {
    Course();
    NavAgent& agent = Agent("Walker", {0.f, 0.f, -4.f});
    const NavSystem& nav = NavSystem::Of(*world);
    Vec3 corners[16];
    Step();
    EXPECT_EQ(nav.PathCorners(agent, corners, 16), 0) << "no destination, no path";

    agent.SetDestination({0.f, 0.f, 4.f});
    Step(2);
    const int n = nav.PathCorners(agent, corners, 16);
    ASSERT_GE(n, 3) << "a straight line would cross the wall";
    EXPECT_LT(glm::distance(corners[0], agent.transform().position()), 0.01f);
    EXPECT_LT(glm::distance(Vec2(corners[n - 1].x, corners[n - 1].z), Vec2(0.f, 4.f)), 0.05f);
    bool round = false;
    // The first and last corners are the agent and the goal, both near x = 0, so only those
    // between can show the detour. With n = 3 that is corner 1 alone.
    for (int i = 1; i + 1 < n; ++i)
        round = round || std::abs(corners[i].x) >= 4.f;
    EXPECT_TRUE(round) << "a turn lies past an end of the wall";
    EXPECT_EQ(nav.PathCorners(agent, corners, 2), 2) << "no more than asked for";

    agent.isStopped = true;
    Step();
    EXPECT_EQ(nav.PathCorners(agent, corners, 16), 0) << "a stopped agent has no path";
}

TEST_F(NavDebugTest, ViewDrawsTheMeshAndEachPathEveryFrame) {
    Course();
    NavAgent& walker = Agent("Walker", {0.f, 0.f, -4.f});
    Agent("Idle", {6.f, 0.f, -6.f});
    walker.SetDestination({0.f, 0.f, 4.f});
    world->EnsureSystem<NavDebugView>();
    Step(2);

    const DebugLines& lines = world->GetSystem<RenderSystem>()->debugLines();
    const NavMesh* mesh = NavSystem::Of(*world).mesh(0);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(lines.fills(false).size(), mesh->debugTriangles().size()) << "a fill per triangle";
    const auto& tested = lines.segments(false);
    const auto& onTop = lines.segments(true);
    EXPECT_GT(Count(tested, NavDebugView::kBorder), 8) << "the floor's edge and round the wall";
    EXPECT_GT(Count(tested, NavDebugView::kEdge), 0);
    for (const DebugSegment& s : tested)
        EXPECT_GE(std::min(s.from.y, s.to.y), NavDebugView::kLift - 0.01f) << "over the floor";
    EXPECT_GE(Count(onTop, NavDebugView::kPath), 3) << "the path and the marks on it";
    // One agent walks and one is idle, so each colour must hold exactly one circle's segments; an
    // extra ring or a wrong colour changes the count.
    EXPECT_EQ(Count(onTop, NavDebugView::kAgent), DebugLines::kDefaultCircleSegments);
    EXPECT_EQ(Count(onTop, NavDebugView::kIdle), DebugLines::kDefaultCircleSegments)
        << "the agent without a destination is drawn grey";
    EXPECT_EQ(Count(onTop, NavDebugView::kUnreachable), 0);

    // The next frame draws it again, not on top of the last one.
    const size_t segments = tested.size() + onTop.size();
    Step();
    EXPECT_LT(tested.size() + onTop.size(), segments * 3 / 2);
}

TEST_F(NavDebugTest, ViewMarksADestinationOutOfReach) {
    Course();
    // The floor ends at z = 10 and the island begins at z = 28, so no walkable ground joins them.
    Box("Island", {0.f, -0.5f, 30.f}, {4.f, 1.f, 4.f});
    NavAgent& agent = Agent("Walker", {0.f, 0.f, -4.f});
    agent.SetDestination({0.f, 0.f, 30.f});
    world->EnsureSystem<NavDebugView>();
    Step(3);
    const DebugLines& lines = world->GetSystem<RenderSystem>()->debugLines();
    EXPECT_GT(Count(lines.segments(true), NavDebugView::kUnreachable), 1);
}

TEST_F(NavDebugTest, TraceTellsOfPathsArrivalsAndHalts) {
    Course();
    Box("Island", {0.f, -0.5f, 30.f}, {4.f, 1.f, 4.f});
    Log::SetTraceEnabled(true);
    // An agent on its own arrives; a character's agent is halted by NavmeshNpcAi short of the
    // goal; one heads for a floor it cannot reach.
    NavAgent& plain = Agent("Plain", {-6.f, 0.f, -6.f});
    plain.SetDestination({-6.f, 0.f, -2.f});
    NavAgent& guard = Agent("Guard", {6.f, 0.f, -6.f});
    auto& ai = guard.object().AddComponent<NavmeshNpcAi>();
    ai.canMove = true;
    SceneObject& post = Create("Post");
    post.transform().SetPosition({6.f, 0.f, -2.f});
    NavAgent& lost = Agent("Lost", {0.f, 0.f, -8.f});
    lost.SetDestination({0.f, 0.f, 30.f});
    Step();
    ai._SetNpcDestination(&post);
    // The frames must cover the longest walk: Lost goes from z = -8 round the wall toward the
    // floor's edge at z = 10, while the other two start 4 units from their goals.
    Step(400);

    const auto traces = Traces();
    ASSERT_FALSE(traces.empty());
    EXPECT_TRUE(Has(traces, "Plain.NavAgent: path to (-6.00, ")) << traces.front();
    EXPECT_TRUE(Has(traces, "Plain.NavAgent: arrived at ("));
    EXPECT_TRUE(Has(traces, "Guard.NavAgent: path to (6.00, "));
    EXPECT_TRUE(Has(traces, "Guard.NavAgent: stopped at ("));
    EXPECT_TRUE(Has(traces, "from its destination"));
    EXPECT_FALSE(Has(traces, "Guard.NavAgent: arrived")) << "halted before it got there";
    EXPECT_TRUE(Has(traces, "Lost.NavAgent: as near to its destination as it can get, at ("));
    EXPECT_FALSE(Has(traces, "Lost.NavAgent: arrived"));

    // A new walk after the halt is a new path, even to the same place.
    const size_t before = log.lines.size();
    ai._SetNpcDestination(&post);
    // Puts the guard 3 units from the post again; where it halted, it could already be near enough
    // to need no walk.
    guard.object().transform().SetPosition({6.f, 0.f, -5.f});
    Step(2);
    bool again = false;
    for (size_t i = before; i < log.lines.size(); ++i)
        again = again || log.lines[i].text.starts_with("Guard.NavAgent: path to");
    EXPECT_TRUE(again);
}

}  // namespace
}  // namespace waymark::test
