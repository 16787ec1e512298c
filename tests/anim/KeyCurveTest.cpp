/*
 * Checks how a KeyCurve turns a time into a value: cubic interpolation between keys, wrap modes
 * outside the key range, awkward input and loading from level JSON. Ramp builds the two-key curve
 * that many cases share, so their expected values follow from one formula. The table test
 * evaluates each CurveCase in turn, while the level test goes through CurveHolder, a component
 * registered here so that level data can set a curve as a field.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/LevelSnippet.h"
#include "support/WorldFixture.h"
#include "waymark/anim/KeyCurve.h"
#include "waymark/core/Component.h"

namespace waymark {
namespace {

// Keys 0 -> 0 and 1 -> 1 with zero tangents: a smoothstep between them.
KeyCurve Ramp(WrapMode pre, WrapMode post) {
    // A key lists time, value, in tangent and out tangent. With zero tangents the segment is 3u^2
    // - 2u^3, so u = 0.25 gives 0.1875 - 0.03125 = 0.15625 and, by symmetry, u = 0.75 gives
    // 0.84375.
    KeyCurve c;
    c.keys = {{0.f, 0.f, 0.f, 0.f}, {1.f, 1.f, 0.f, 0.f}};
    c.preWrapMode = pre;
    c.postWrapMode = post;
    return c;
}

struct CurveCase {
    const char* name;
    KeyCurve curve;
    float t;
    float expected;
};

TEST(KeyCurveTest, EvaluatesTheTable) {
    KeyCurve linear;  // tangents of slope 2 on a 0..2 rise over 1 s: a straight line
    linear.keys = {{0.f, 0.f, 2.f, 2.f}, {1.f, 2.f, 2.f, 2.f}};
    KeyCurve steep;  // leaving the first key with slope 4 overshoots the smoothstep
    // The out tangent adds slope * (u^3 - 2u^2 + u) to the smoothstep: at 0.25 that is 4 *
    // 0.140625 = 0.5625.
    steep.keys = {{0.f, 0.f, 0.f, 4.f}, {1.f, 1.f, 0.f, 0.f}};
    KeyCurve step;
    // An infinite out tangent holds the first key's value, so 0.99 still gives 3 and not something
    // close to 5.
    step.keys = {{0.f, 3.f, 0.f, std::numeric_limits<float>::infinity()}, {1.f, 5.f, 0.f, 0.f}};
    KeyCurve one;
    one.keys = {{2.f, 7.f, 1.f, 1.f}};
    one.postWrapMode = WrapMode::Loop;
    KeyCurve offset;  // keys from 1 s to 3 s, looped both ways
    // Wrapping has to be measured from the first key, not from zero: with a 2 s span both 0 and 4
    // land on 2, halfway between the keys, hence 0.5.
    offset.keys = {{1.f, 0.f, 0.f, 0.f}, {3.f, 1.f, 0.f, 0.f}};
    offset.preWrapMode = WrapMode::Loop;
    offset.postWrapMode = WrapMode::Loop;
    const CurveCase cases[] = {
        {"no keys", KeyCurve{}, 0.5f, 0.f},
        {"one key before", one, -5.f, 7.f},
        {"one key after", one, 9.f, 7.f},
        {"first key", Ramp(WrapMode::Clamp, WrapMode::Clamp), 0.f, 0.f},
        {"last key", Ramp(WrapMode::Clamp, WrapMode::Clamp), 1.f, 1.f},
        {"smoothstep middle", Ramp(WrapMode::Clamp, WrapMode::Clamp), 0.5f, 0.5f},
        {"smoothstep quarter", Ramp(WrapMode::Clamp, WrapMode::Clamp), 0.25f, 0.15625f},
        {"tangents make a line", linear, 0.25f, 0.5f},
        {"out tangent overshoots", steep, 0.25f, 0.15625f + 0.5625f},
        {"infinite tangent steps", step, 0.99f, 3.f},
        {"clamp before", Ramp(WrapMode::Clamp, WrapMode::Clamp), -3.f, 0.f},
        {"clamp after", Ramp(WrapMode::Clamp, WrapMode::Clamp), 4.f, 1.f},
        {"loop before", Ramp(WrapMode::Loop, WrapMode::Clamp), -0.75f, 0.15625f},
        {"loop after", Ramp(WrapMode::Clamp, WrapMode::Loop), 3.25f, 0.15625f},
        {"loop after, exact repeat", Ramp(WrapMode::Clamp, WrapMode::Loop), 2.f, 0.f},
        {"ping-pong before", Ramp(WrapMode::PingPong, WrapMode::Clamp), -0.25f, 0.15625f},
        {"ping-pong after, going back", Ramp(WrapMode::Clamp, WrapMode::PingPong), 1.25f, 0.84375f},
        {"ping-pong after, coming again", Ramp(WrapMode::Clamp, WrapMode::PingPong), 2.25f, 0.15625f},
        {"pre wrap ignores post mode", Ramp(WrapMode::Clamp, WrapMode::Loop), -0.75f, 0.f},
        {"loop with keys off zero, before", offset, 0.f, 0.5f},
        {"loop with keys off zero, after", offset, 4.f, 0.5f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5f) << c.name;
}

TEST(KeyCurveTest, CountsKeysAndTimesTheLast) {
    KeyCurve none;
    EXPECT_EQ(none.keyCount(), 0u);
    EXPECT_EQ(none.lastKeyTime(), 0.f);
    KeyCurve c = Ramp(WrapMode::Clamp, WrapMode::Clamp);
    c.keys.push_back({2.5f, 0.f, 0.f, 0.f});
    EXPECT_EQ(c.keyCount(), 3u);
    EXPECT_EQ(c.lastKeyTime(), 2.5f);
}

TEST(KeyCurveTest, OddInputGivesAFiniteValue) {
    KeyCurve same;  // two keys at one time: no division by zero
    same.keys = {{1.f, 2.f, 0.f, 0.f}, {1.f, 4.f, 0.f, 0.f}};
    same.postWrapMode = WrapMode::Loop;
    EXPECT_TRUE(std::isfinite(same.Evaluate(1.f)));
    // Looping here means a remainder over a span of 1 - 1 = 0 s, which is NaN in floating point
    // unless handled apart.
    EXPECT_TRUE(std::isfinite(same.Evaluate(5.f)));
    KeyCurve c = Ramp(WrapMode::Loop, WrapMode::PingPong);
    EXPECT_TRUE(std::isfinite(c.Evaluate(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_TRUE(std::isfinite(c.Evaluate(1e30f)));
}

class CurveHolder : public Component {
public:
    KeyCurve curve;
};
WAYMARK_COMPONENT(CurveHolder, "TestCurveHolder") {
    type.Field<&CurveHolder::curve>("curve").Doc("A curve.");
}

class KeyCurveLevelTest : public test::WorldFixture {};

TEST_F(KeyCurveLevelTest, ReadsACurveFromLevelData) {
    auto errors = test::LoadLevelSnippet(*world, R"({"objects": [{"name": "A", "components": [
        {"type": "TestCurveHolder", "curve": {"keys": [{"time": 0, "value": 0},
            {"time": 1, "value": 1}], "postWrapMode": "PingPong"}}]}]})");
    ASSERT_TRUE(errors.empty()) << errors.front();
    auto* holder = world->FindObject("A")->GetComponent<CurveHolder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->curve.keyCount(), 2u);
    EXPECT_EQ(holder->curve.postWrapMode, WrapMode::PingPong);
    // 1.5 is half a second past the last key, so ping-pong reflects it to 0.5. Equal tangents
    // cancel out at the midpoint, leaving the mean of 0 and 1.
    EXPECT_NEAR(holder->curve.Evaluate(1.5f), 0.5f, 1e-5f);

    // An unknown mode name must give exactly one error, and that error must name the field.
    auto bad = test::CheckLevelSnippet(*world, R"({"objects": [{"name": "B", "components": [
        {"type": "TestCurveHolder", "curve": {"postWrapMode": "Bounce"}}]}]})");
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_NE(bad[0].find("postWrapMode"), std::string::npos) << bad[0];
}

}  // namespace
}  // namespace waymark
