// Debug lines and fills: the shapes' geometry, and how the GL backend draws them over the scene
// (hidden behind nearer surfaces or on top, widths in pixels, ends behind the eye, one frame).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/GlSceneFixture.h"
#include "waymark/render/DebugLines.h"
#include "waymark/render/RenderSystem.h"

namespace waymark::test {
namespace {

// Draws one line each frame while enabled, the way a debug view of a module would.
class TestLineDrawer : public Component {
public:
    // Shapes last a single frame, so the line has to be handed in again on each update.
    void Update() override {
        world().EnsureSystem<RenderSystem>().debugLines().Line(from, to, pen);
    }
    Vec3 from{0.f}, to{0.f};
    DebugPen pen;
};
WAYMARK_COMPONENT(TestLineDrawer, "TestLineDrawer") {}

TEST(DebugLinesShapesTest, BoxesCirclesAndPolylinesAreTheirSegments) {
    DebugLines lines;
    // The last value puts the shape on top of the scene, which is why the segments turn up in
    // segments(true) and not in segments(false).
    const DebugPen pen{{1.f, 0.f, 0.f, 1.f}, 3.f, true};
    const Mat4 placement = glm::translate(Mat4(1.f), Vec3(10.f, 0.f, 0.f));
    // Centre (0, 1, 0) and half sizes (1, 2, 3): the edges are 2, 4 and 6 long, and after the
    // shift by 10 the lowest x is 10 - 1 = 9.
    lines.Box(placement, Vec3(0.f, 1.f, 0.f), Vec3(1.f, 2.f, 3.f), pen);
    ASSERT_EQ(lines.segments(true).size(), 12u);
    EXPECT_TRUE(lines.segments(false).empty());
    int edges[3] = {};  // along x, y and z, of lengths 2, 4 and 6
    for (const DebugSegment& s : lines.segments(true)) {
        const Vec3 d = glm::abs(s.to - s.from);
        // An edge counts for an axis when it has that axis's length and nothing left over in the
        // other directions, so a diagonal is never counted. Four for each axis account for all 12
        // segments.
        for (int axis = 0; axis < 3; ++axis)
            if (std::abs(d[axis] - 2.f * float(axis + 1)) < 1e-4f &&
                glm::length(d) - d[axis] < 1e-4f)
                ++edges[axis];
        EXPECT_EQ(s.rgba, DebugLines::Pack(pen.color));
        EXPECT_EQ(s.width, 3.f);
        EXPECT_GE(std::min(s.from.x, s.to.x), 9.f - 1e-4f) << "placed by the matrix";
    }
    EXPECT_EQ(edges[0], 4);
    EXPECT_EQ(edges[1], 4);
    EXPECT_EQ(edges[2], 4);

    lines.Clear();
    // The normal is 5 long on purpose: it may set the plane but must not scale the radius of 2.
    lines.Circle(Vec3(1.f, 2.f, 3.f), Vec3(0.f, 0.f, 5.f), 2.f, {}, 12);
    ASSERT_EQ(lines.segments(false).size(), 12u);
    for (const DebugSegment& s : lines.segments(false)) {
        EXPECT_NEAR(glm::distance(s.from, Vec3(1.f, 2.f, 3.f)), 2.f, 1e-4f);
        EXPECT_NEAR(s.from.z, 3.f, 1e-4f) << "in the plane across the normal";
    }
    EXPECT_LT(glm::distance(lines.segments(false).back().to, lines.segments(false)[0].from), 1e-4f)
        << "closed";

    lines.Clear();
    const Vec3 points[] = {Vec3(0.f), Vec3(1.f, 0.f, 0.f), Vec3(1.f, 0.f, 1.f)};
    lines.Polyline(points, {});
    EXPECT_EQ(lines.segments(false).size(), 2u);
    // Closing adds the segment from the last point back to the first, so this call brings 3 more
    // to the 2 already there.
    lines.Polyline(points, {}, true);
    EXPECT_EQ(lines.segments(false).size(), 5u);
    // A single point has no segment to give, so the count stays at 5 through this call, the circle
    // and the triangle.
    lines.Polyline(std::span<const Vec3>(points, 1), {});
    lines.Circle(Vec3(0.f), Vec3(0.f), 1.f, {});  // no plane: nothing
    lines.Triangle(points[0], points[1], points[2], {{0.f, 1.f, 0.f, 0.5f}});
    EXPECT_EQ(lines.segments(false).size(), 5u);
    // Fills are stored as corners, three for one triangle.
    EXPECT_EQ(lines.fills(false).size(), 3u);
    // Red is the lowest byte. Blue 0.5 becomes 127.5 and rounds up to 0x80, and alpha 2 is clamped
    // to 0xFF.
    EXPECT_EQ(DebugLines::Pack({1.f, 0.f, 0.5f, 2.f}), 0xFF80'00FFu) << "bytes r, g, b, a; clamped";
}

class DebugLinesTest : public GlSceneFixture {
protected:
    DebugLinesTest() {
        Add("Floor", MeshKind::Plane, Vec3(0.f), Vec3(20.f, 1.f, 20.f),
            MakeMaterial("Green", Color{0.f, 1.f, 0.f, 1.f}));
        Add("Box", MeshKind::Box, Vec3(0.f, 0.5f, 0.f), Vec3(1.f),
            MakeMaterial("Red", Color{1.f, 0.f, 0.f, 1.f}));
        drawer = &Create("Drawer").AddComponent<TestLineDrawer>();
        drawer->SetEnabled(false);
    }
    // Only sets the drawer up. The line appears in the next picture and in later ones until the
    // drawer is disabled.
    void Draw(Vec3 from, Vec3 to, DebugPen pen) {
        drawer->from = from;
        drawer->to = to;
        drawer->pen = pen;
        drawer->SetEnabled(true);
    }
    // Compares red, green and blue; alpha is left out.
    static bool Near(Color a, Color b, float tolerance = 0.1f) {
        return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance &&
               std::abs(a.b - b.b) < tolerance;
    }
    static constexpr Color kWhite{1.f, 1.f, 1.f, 1.f};
    static constexpr Color kMagenta{1.f, 0.f, 1.f, 1.f};
    TestLineDrawer* drawer = nullptr;
};

TEST_F(DebugLinesTest, TestedLinesHideBehindNearerSurfacesAndOnTopLinesDoNot) {
    // Behind the box as the camera sees it, and past its sides over the floor.
    const Vec3 behind(0.f, 0.2f, 1.f), beside(2.5f, 0.2f, 1.f);
    // Runs along x at z = 1, on the far side of the box from the camera at z = -6, and sticks out
    // past it at both ends.
    Draw(Vec3(-4.f, 0.2f, 1.f), Vec3(4.f, 0.2f, 1.f), {kWhite, 5.f, false});
    Image image = Shoot();
    EXPECT_TRUE(Near(PixelAt(image, beside), kWhite)) << "drawn over the floor";
    // Red without green can only be the box: the white line and the green floor would both raise
    // green.
    EXPECT_GT(PixelAt(image, behind).r, 0.3f);
    EXPECT_LT(PixelAt(image, behind).g, 0.1f) << "the box hides it";

    drawer->pen = {kMagenta, 5.f, true};
    image = Shoot();
    EXPECT_TRUE(Near(PixelAt(image, behind), kMagenta)) << "on top of the box";
    EXPECT_TRUE(Near(PixelAt(image, beside), kMagenta));

    // Shapes last one frame: nothing draws it any more, and the next picture is without it.
    drawer->SetEnabled(false);
    image = Shoot();
    EXPECT_GT(PixelAt(image, beside).g, 0.3f);
    EXPECT_LT(PixelAt(image, beside).r, 0.1f);
}

TEST_F(DebugLinesTest, WidthIsInPixelsAndFillsBlendOverTheScene) {
    Draw(Vec3(-4.f, 0.f, 3.f), Vec3(4.f, 0.f, 3.f), {kWhite, 6.f, false});
    const Image image = Shoot();
    // Used only to find a column that crosses the line. The line runs along x, so the white pixels
    // in that column measure its width; one pixel either way of 6 allows for how its edges fall on
    // the rows. The line also lies in the plane of the floor and is depth tested, so it must win
    // against a surface at its own depth.
    const Vec3 s = camera->WorldToScreenPoint(Vec3(1.f, 0.f, 3.f));
    const int x = static_cast<int>(s.x);
    int covered = 0;
    for (int y = 0; y < image.height; ++y)
        covered += Near(image.At(x, y), kWhite, 0.2f) ? 1 : 0;
    EXPECT_GE(covered, 5);
    EXPECT_LE(covered, 7);

    drawer->SetEnabled(false);
    // The bare floor at the point the triangle will cover, taken with the drawer off for
    // comparison.
    const Color floor = PixelAt(Shoot(), Vec3(-2.f, 0.f, -2.f));
    Step();
    // Added by hand after the step and captured without another one, because a further frame would
    // drop it. The sampled point (-2, -2) is inside: it is 1 from the corner (-3, -3) along both x
    // and z, and 1 + 1 is less than the side of 3.
    world->GetSystem<RenderSystem>()->debugLines().Triangle(
        Vec3(-3.f, 0.01f, -3.f), Vec3(-3.f, 0.01f, 0.f), Vec3(0.f, 0.01f, -3.f),
        {{1.f, 1.f, 1.f, 0.5f}});
    Image filled;
    std::string error;
    ASSERT_TRUE(capture_->Capture(*world, filled, &error)) << error;
    const Color tinted = PixelAt(filled, Vec3(-2.f, 0.f, -2.f));
    EXPECT_GT(tinted.r, floor.r + 0.2f) << "half white over green";
    EXPECT_LT(tinted.r, 0.95f) << "not opaque";
    // Mixing in white cannot lower green, apart from rounding.
    EXPECT_GE(tinted.g, floor.g - 0.02f);
}

TEST_F(DebugLinesTest, ALineReachingBehindTheEyeDrawsItsVisiblePartOnly) {
    // The camera stands at (0, 3, -6): this line starts behind it and ends on the floor ahead.
    Draw(Vec3(0.f, 2.f, -9.f), Vec3(0.f, 0.f, 3.f), {kMagenta, 4.f, true});
    const Image image = Shoot();
    // Seen from x = 0 the whole line falls in one column, so a floor point just short of its end
    // is covered by it.
    EXPECT_TRUE(Near(PixelAt(image, Vec3(0.f, 0.f, 2.5f)), kMagenta));
    const Vec3 end = camera->WorldToScreenPoint(Vec3(0.f, 0.f, 3.f));
    // Screen y counts up while image rows count down, hence the flip. The far end is the highest
    // part of the line, and the margin of 4 rows leaves room for its width. A start behind the
    // eye, divided by its negative depth, would be mirrored to the other side and colour pixels
    // above that row.
    const int endRow = image.height - 1 - static_cast<int>(end.y);
    int above = 0;
    for (int y = 0; y < endRow - 4; ++y)
        for (int x = 0; x < image.width; ++x)
            above += Near(image.At(x, y), kMagenta, 0.3f) ? 1 : 0;
    EXPECT_EQ(above, 0) << "nothing past the far end, where a wrongly projected end would go";
}

}  // namespace
}  // namespace waymark::test
