/*
 * Checks the easing curves against a table and the tween system against a frame count. The table
 * test samples each listed curve at its ends, outside them, half-way and at 999 points between.
 * The tween tests run opacity tweens on a fixture world whose frames last 0.02 s, so a delay or
 * duration of 1 s is 50 frames; callbacks write to a static list that the fixture empties before
 * each of them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/WorldFixture.h"
#include "waymark/core/SceneObject.h"
#include "waymark/tween/Ease.h"
#include "waymark/tween/TweenSystem.h"
#include "waymark/ui/ScreenRect.h"

namespace waymark::test {
namespace {

// The sides on which a curve leaves the range 0 to 1 between its ends; Any leaves that unchecked.
enum class Overshoot { None, Below, Above, Both, Any };

struct EaseCase {
    EaseKind kind;
    float mid;  // value at t = 0.5; NAN where the curve has no simple closed value there
    Overshoot overshoot;
};

// Mid values from the standard equations (back with s = 1.70158, bounce with 7.5625).
const EaseCase kCases[] = {
    {EaseKind::Unset, 0.75f, Overshoot::None},
    {EaseKind::Linear, 0.5f, Overshoot::None},
    {EaseKind::InSine, 1.f - std::cos(0.25f * 3.14159265f), Overshoot::None},
    {EaseKind::OutSine, std::sin(0.25f * 3.14159265f), Overshoot::None},
    {EaseKind::InOutSine, 0.5f, Overshoot::None},
    {EaseKind::InQuad, 0.25f, Overshoot::None},
    {EaseKind::OutQuad, 0.75f, Overshoot::None},
    {EaseKind::InOutQuad, 0.5f, Overshoot::None},
    {EaseKind::InCubic, 0.125f, Overshoot::None},
    {EaseKind::OutCubic, 0.875f, Overshoot::None},
    {EaseKind::InOutCubic, 0.5f, Overshoot::None},
    {EaseKind::InQuart, 0.0625f, Overshoot::None},
    {EaseKind::OutQuart, 0.9375f, Overshoot::None},
    {EaseKind::InOutQuart, 0.5f, Overshoot::None},
    {EaseKind::InQuint, 0.03125f, Overshoot::None},
    {EaseKind::OutQuint, 0.96875f, Overshoot::None},
    {EaseKind::InOutQuint, 0.5f, Overshoot::None},
    {EaseKind::InExpo, 0.03125f, Overshoot::None},
    {EaseKind::OutExpo, 0.96875f, Overshoot::None},
    {EaseKind::InOutExpo, 0.5f, Overshoot::None},
    {EaseKind::InCirc, 1.f - std::sqrt(0.75f), Overshoot::None},
    {EaseKind::OutCirc, std::sqrt(0.75f), Overshoot::None},
    {EaseKind::InOutCirc, 0.5f, Overshoot::None},
    {EaseKind::InElastic, -0.015625f, Overshoot::Below},
    {EaseKind::OutElastic, 1.015625f, Overshoot::Above},
    {EaseKind::InOutElastic, NAN, Overshoot::Both},
    {EaseKind::InBack, -0.0876975f, Overshoot::Below},
    {EaseKind::OutBack, 1.0876975f, Overshoot::Above},
    {EaseKind::InOutBack, 0.5f, Overshoot::Both},
    {EaseKind::InBounce, 0.234375f, Overshoot::None},
    {EaseKind::OutBounce, 0.765625f, Overshoot::None},
    {EaseKind::InOutBounce, 0.5f, Overshoot::None},
    {EaseKind::Flash, 0.5f, Overshoot::Any},
    {EaseKind::InFlash, 0.25f, Overshoot::Any},
    {EaseKind::OutFlash, 0.75f, Overshoot::Any},
    {EaseKind::InOutFlash, 0.5f, Overshoot::Any},
};

TEST(EaseTest, EveryKindMeetsItsEndPointsMidValueAndOvershoot) {
    // Only the number of rows is compared, so an easing added to the enum needs a row before this
    // compiles.
    static_assert(std::size(kCases) == kEaseKindCount, "one case per easing");
    for (const EaseCase& c : kCases) {
        // The kind's value serves as the index of its name, which needs the enum to count from 0
        // without gaps, in the entries' order.
        const std::string name(WaymarkEnumEntries(c.kind)[static_cast<size_t>(c.kind)].name);
        EXPECT_EQ(Ease(c.kind, 0.f), 0.f) << name;
        EXPECT_EQ(Ease(c.kind, 1.f), 1.f) << name;
        EXPECT_EQ(Ease(c.kind, -0.5f), 0.f) << name << " holds t within 0 to 1";
        EXPECT_EQ(Ease(c.kind, 1.5f), 1.f) << name;
        // NAN is near nothing, itself included, so a row without a mid value has to skip the
        // check.
        if (!std::isnan(c.mid)) {
            EXPECT_NEAR(Ease(c.kind, 0.5f), c.mid, 1e-4f) << name;
        }
        // Starting from the end values 0 and 1, lo and hi move only if a sample falls outside
        // them; InBack, for one, takes lo to -0.0877 or lower at i = 500.
        float lo = 0.f, hi = 1.f;
        for (int i = 1; i < 1000; ++i) {
            const float v = Ease(c.kind, i / 1000.f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        // The margin keeps rounding from counting as an overshoot.
        const bool below = lo<-1e-4f, above = hi> 1.f + 1e-4f;
        switch (c.overshoot) {
            case Overshoot::None:
                EXPECT_FALSE(below || above) << name << " " << lo << " " << hi;
                break;
            case Overshoot::Below:
                EXPECT_TRUE(below && !above) << name;
                break;
            case Overshoot::Above:
                EXPECT_TRUE(above && !below) << name;
                break;
            case Overshoot::Both:
                EXPECT_TRUE(below && above) << name;
                break;
            case Overshoot::Any:
                break;
        }
    }
}

class TweenTest : public WorldFixture {
protected:
    // Target and owner sit on separate objects, so destroying the target leaves the owner alive.
    // The event list is static and would otherwise still hold the previous test's entries.
    TweenTest() {
        rect = &Create("Element").AddComponent<ScreenRect>();
        owner = &Create("Owner").AddComponent<ScreenRect>();
        gEvents.clear();
    }
    // A tween of rect's opacity, carried in x of the Vec2 with y unused. The lambdas capture
    // nothing and the unary plus makes them plain function pointers, which is why events go to a
    // static list.
    TweenSpec Opacity(float to, float duration, float delay) {
        TweenSpec s;
        s.target = rect;
        s.get = +[](Component& c) { return Vec2(static_cast<ScreenRect&>(c).opacity, 0.f); };
        s.set = +[](Component& c, Vec2 v) { static_cast<ScreenRect&>(c).opacity = v.x; };
        s.to = Vec2(to, 0.f);
        s.duration = duration;
        s.delay = delay;
        s.owner = owner;
        s.onBegin = +[](Component&) { gEvents.push_back("begin"); };
        s.onComplete = +[](Component&) { gEvents.push_back("complete"); };
        return s;
    }
    static inline std::vector<std::string> gEvents;
    ScreenRect* rect = nullptr;
    ScreenRect* owner = nullptr;
};

TEST_F(TweenTest, DelayThenLinearRunFromTheValueReadAtTheBeginning) {
    TweenSystem& tweens = world->EnsureSystem<TweenSystem>();
    const TweenHandle h = tweens.Start(*world, Opacity(1.f, 2.f, 1.f));
    rect->opacity = 0.2f;  // changed during the delay: the start value is read when it begins
    // 49 frames make 0.98 s, just short of the 1 s delay; the next frame reaches it.
    Step(49);
    EXPECT_TRUE(gEvents.empty());
    EXPECT_FLOAT_EQ(rect->opacity, 0.2f);
    Step();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"begin"}));
    Step(50);  // half-way
    // 1 s of 2: 0.2 + (1 - 0.2) * 0.5 = 0.6.
    EXPECT_NEAR(rect->opacity, 0.6f, 1e-4f);
    Step(49);
    EXPECT_LT(rect->opacity, 1.f);
    EXPECT_TRUE(tweens.IsActive(h));
    Step();
    EXPECT_EQ(rect->opacity, 1.f) << "exactly the end value";
    EXPECT_EQ(gEvents, (std::vector<std::string>{"begin", "complete"}));
    EXPECT_FALSE(tweens.IsActive(h));
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, ScaledTimeStopsWhilePausedUnscaledRunsAndDestroyedTargetsStop) {
    TweenSystem& tweens = world->EnsureSystem<TweenSystem>();
    TweenSpec scaled = Opacity(0.f, 1.f, 0.f);
    tweens.Start(*world, scaled);
    world->time().timeScale = 0.f;
    // 2 s of frames, twice the duration, yet none of it game time.
    Step(100);
    EXPECT_EQ(rect->opacity, 1.f) << "paused game time";
    world->time().timeScale = 1.f;
    // 1.02 s, one frame more than the duration needs.
    Step(51);
    EXPECT_EQ(rect->opacity, 0.f);

    TweenSpec unscaled = Opacity(1.f, 1.f, 0.f);
    unscaled.unscaledTime = true;
    tweens.Start(*world, unscaled);
    world->time().timeScale = 0.f;
    Step(51);
    EXPECT_EQ(rect->opacity, 1.f) << "unscaled tweens run while paused";

    gEvents.clear();
    world->time().timeScale = 1.f;
    tweens.Start(*world, Opacity(0.f, 1.f, 0.f));
    // 0.2 s in, the tween has begun but not ended; the 100 frames after the destruction would have
    // completed it.
    Step(10);
    world->Destroy(rect->object());
    Step(100);
    EXPECT_EQ(tweens.activeCount(), 0u);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"begin"})) << "stopped with its target";
}

}  // namespace
}  // namespace waymark::test
