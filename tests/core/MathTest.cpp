#include <gtest/gtest.h>

#include "waymark/core/Math.h"
#include "waymark/core/Random.h"

namespace waymark::test {
namespace {

using namespace math;

TEST(Math, AxesFollowTheConventions) {
    // Positive yaw turns right, positive pitch tips the view down.
    EXPECT_TRUE(Approx(Euler(0, 90, 0) * kForward, kRight));
    EXPECT_TRUE(Approx(Euler(90, 0, 0) * kForward, -kUp));
    // Roll about the forward axis: positive turns up toward... right becomes up.
    EXPECT_TRUE(Approx(Euler(0, 0, 90) * kRight, kUp));
}

TEST(Math, EulerComposesZThenXThenY) {
    Quat q = Euler(30, 40, 50);
    Quat expected = AngleAxis(40, kUp) * AngleAxis(30, kRight) * AngleAxis(50, kForward);
    EXPECT_TRUE(Approx(q, expected));
}

TEST(Math, EulerReadBackIsInZeroTo360) {
    struct Case {
        Vec3 in, out;
    } cases[] = {
        {{0, -90, 0}, {0, 270, 0}},   {{-10, 0, 0}, {350, 0, 0}}, {{0, 0, -45}, {0, 0, 315}},
        {{20, 30, 40}, {20, 30, 40}}, {{0, 360, 0}, {0, 0, 0}},   {{0, 725, 0}, {0, 5, 0}},
    };
    for (const auto& c : cases) {
        Vec3 e = EulerAngles(Euler(c.in));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.f);
            EXPECT_LT(e[i], 360.f);
        }
        // 0 and 360 are one angle: compare the rotations, and the numbers away from the seam.
        EXPECT_TRUE(Approx(Euler(e), Euler(c.in)));
        for (int i = 0; i < 3; ++i) {
            if (c.out[i] != 0) {
                EXPECT_NEAR(e[i], c.out[i], 1e-3f) << c.in[i];
            }
        }
    }
}

TEST(Math, EulerReadBackLookingStraightDownKeepsTheRotation) {
    Quat q = Euler(90, 30, 0);
    EXPECT_TRUE(Approx(Euler(EulerAngles(q)), q, 1e-3f));
}

TEST(Math, LookRotationPointsForwardAndFallsBackToIdentity) {
    Vec3 dir = glm::normalize(Vec3(1, 1, 0.5f));
    EXPECT_TRUE(Approx(LookRotation(dir) * kForward, dir));
    EXPECT_GT((LookRotation(dir) * kUp).y, 0.f) << "up stays on the upper side";
    EXPECT_TRUE(Approx(LookRotation(Vec3(0)), Identity()));
    EXPECT_TRUE(Approx(LookRotation(kUp) * kForward, kUp)) << "forward parallel to up";
}

TEST(Math, InterpolationTakesTheShortWayAndStaysNormalised) {
    Quat a = Euler(0, 10, 0);
    Quat b = -Euler(0, 50, 0);  // the same rotation as Euler(0, 50, 0), other hemisphere
    for (Quat q : {Slerp(a, b, 0.5f), Lerp(a, b, 0.5f)}) {
        EXPECT_NEAR(glm::length(q), 1.f, 1e-5f);
        EXPECT_NEAR(EulerAngles(q).y, 30.f, 1e-2f);
    }
}

TEST(Random, FloatRangeReachesBothEndsAndStaysInside) {
    Random r(7);
    // A range of three representable steps makes both ends likely within a few thousand draws.
    bool lo = false, hi = false;
    for (int i = 0; i < 200000 && !(lo && hi); ++i) {
        float v = r.Range(1.f, 1.f + 3e-7f);
        ASSERT_GE(v, 1.f);
        ASSERT_LE(v, 1.f + 3e-7f);
        lo |= v == 1.f;
        hi |= v == 1.f + 3e-7f;
    }
    EXPECT_TRUE(lo && hi);
    EXPECT_EQ(r.Range(2.f, 2.f), 2.f);
    float swapped = r.Range(5.f, 1.f);
    EXPECT_TRUE(swapped >= 1.f && swapped <= 5.f);
}

TEST(Random, IntegersAreBelowNAndSeedsRepeat) {
    Random a(42), b(42);
    int seen[5] = {};
    for (int i = 0; i < 1000; ++i) {
        int v = a.Below(5);
        ASSERT_EQ(v, b.Below(5));
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);
        ++seen[v];
    }
    for (int s : seen)
        EXPECT_GT(s, 100);
    EXPECT_EQ(a.Below(0), 0);
    EXPECT_EQ(a.Below(-3), 0);
}

}  // namespace
}  // namespace waymark::test
