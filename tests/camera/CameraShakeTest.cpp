/*
 * Plays shakes on a pivot object and checks its local rotation as the world steps. The tests fill
 * shakeList by hand or from level JSON and ask for an id with Shake; where a pose is predicted, it
 * is rebuilt from the same curve with axisRotation and Lerp. Shake already advances the pivot by
 * one frame, so the steps after it count from the second. A finished shake leaves the identity to
 * the last bit, so end poses are compared without tolerance.
 */
#include <gtest/gtest.h>

#include "support/LevelSnippet.h"
#include "support/WorldFixture.h"
#include "waymark/game/camera/CameraShakeSystem.h"

namespace waymark::test {
namespace {

using game::CameraShakeSystem;
using game::ShakeAxis;
using game::ShakeProperties;

// A curve of `peak` at half its length, 0 at both ends.
KeyCurve Bump(float length, float peak) {
    KeyCurve c;
    // Bump(1, 20) has the values 0, 20 and 0 at the times 0, 0.5 and 1.
    c.keys = {{0.f, 0.f, 0.f, 0.f}, {length * 0.5f, peak, 0.f, 0.f}, {length, 0.f, 0.f, 0.f}};
    return c;
}

// A speed of 2 runs through the curve in half its length, and an intensity of 0 leaves no turn at
// all.
ShakeProperties Entry(int32_t id, KeyCurve curve, ShakeAxis axis, float speed = 1.f,
                      float intensity = 1.f) {
    ShakeProperties p;
    p.shakeID = id;
    p.shakeIntensityCurve = std::move(curve);
    p.axis = axis;
    p.speed = speed;
    p.intensity = intensity;
    return p;
}

class CameraShakeTest : public WorldFixture {
protected:
    CameraShakeTest() {
        SceneObject& rig = Create("Rig");
        pivot = &Create("Pivot", &rig);
        shaker = &rig.AddComponent<CameraShakeSystem>();
        shaker->cameraShakeTransform = Ref<SceneObject>(pivot);
        Step(1);
    }
    Quat rotation() const { return pivot->transform().localRotation(); }
    // Compares component by component, so a quaternion and its negative differ here although they
    // turn alike.
    static bool Exact(Quat a, Quat b) {
        return a.w == b.w && a.x == b.x && a.y == b.y && a.z == b.z;
    }

    SceneObject* pivot = nullptr;
    CameraShakeSystem* shaker = nullptr;
};

TEST_F(CameraShakeTest, EntriesOfOneIdPlayTogetherAndTheShakeEndsAtTheIdentityExactly) {
    // The entry with id 2 must stay silent: its 90 on Z would spoil the expected rotation.
    shaker->shakeList = {Entry(1, Bump(1.f, 20.f), ShakeAxis::X),
                         Entry(1, Bump(1.f, 20.f), ShakeAxis::Y, 2.f),  // lasts 0.5 s
                         Entry(2, Bump(1.f, 90.f), ShakeAxis::Z)};
    pivot->transform().SetLocalRotation(math::Euler(0.f, 30.f, 0.f));  // turned before any shake
    const Quat start = rotation();

    shaker->Shake(1);
    // The first step runs inside the call: one frame time into both curves, blended in order.
    const float b = 5.f * kDt;
    // Each entry blends from the result of the one before, but its target is always built on
    // `start`, so the order of the list matters. A frame time of 0.02 would give a blend of 0.1
    // and curve reads at 0.02 and 0.04.
    Quat expected = math::Lerp(
        start, start * CameraShakeSystem::axisRotation(ShakeAxis::X, Bump(1.f, 20.f).Evaluate(kDt)),
        b);
    expected = math::Lerp(
        expected,
        start * CameraShakeSystem::axisRotation(ShakeAxis::Y, Bump(1.f, 20.f).Evaluate(2 * kDt)),
        b);
    EXPECT_NEAR(glm::dot(rotation(), expected), 1.f, 1e-6f);

    Step(24);  // 0.5 s: the short entry is over, the long one goes on
    EXPECT_GT(math::Angle(rotation(), math::Identity()), 1.f);
    EXPECT_FALSE(Exact(rotation(), math::Identity()));
    Step(27);  // 1 s, and float rounding of the summed frame times
    EXPECT_TRUE(Exact(rotation(), math::Identity()))
        << "the rest is the identity, not the rotation before the shake";
    EXPECT_TRUE(Exact(pivot->transform().localRotation(), shaker->restRotation));
}

TEST_F(CameraShakeTest, ANewRequestStartsFromTheTurnedPivotAndAnUnknownIdSnapsBack) {
    shaker->shakeList = {Entry(1, Bump(2.f, 30.f), ShakeAxis::X),
                         Entry(3, Bump(1.f, 10.f), ShakeAxis::Z, 1.f, 0.f)};
    shaker->Shake(1);
    Step(20);
    const Quat turned = rotation();
    ASSERT_GT(math::Angle(turned, math::Identity()), 1.f);

    // Intensity 0: held at (blending towards) the rotation of the moment of the request.
    shaker->Shake(3);
    EXPECT_NEAR(glm::dot(rotation(), turned), 1.f, 1e-6f);
    Step(10);
    EXPECT_NEAR(glm::dot(rotation(), turned), 1.f, 1e-6f);

    // Gives the unknown id a running shake to end.
    shaker->Shake(1);
    Step(5);
    shaker->Shake(99);  // no entry: the shake in progress ends, the pivot is back at once
    EXPECT_TRUE(Exact(rotation(), math::Identity()));
    // Entry 1 lasts 2 s and would still be playing after these frames, so a shake that was merely
    // hidden would show again.
    Step(60);
    EXPECT_TRUE(Exact(rotation(), math::Identity()));
}

TEST_F(CameraShakeTest, PausedShakeStandsStill) {
    shaker->shakeList = {Entry(1, Bump(1.f, 20.f), ShakeAxis::X)};
    shaker->Shake(1);
    Step(10);
    const Quat mid = rotation();
    world->time().timeScale = 0.f;
    // Longer than the whole curve: a timer that ignored the pause would have ended the shake.
    Step(100);
    EXPECT_TRUE(Exact(rotation(), mid));
    world->time().timeScale = 1.f;
    Step(45);
    EXPECT_TRUE(Exact(rotation(), math::Identity()));
}

TEST_F(CameraShakeTest, WithoutAPivotAWarningAndNothingElse) {
    shaker->shakeList = {Entry(1, Bump(1.f, 20.f), ShakeAxis::X)};
    shaker->Shake(1);
    Step(5);
    const Quat mid = rotation();
    shaker->cameraShakeTransform = Ref<SceneObject>();
    // The request fails before it touches the running shake, which is why a single step after the
    // pivot is restored moves it again.
    shaker->Shake(1);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"Camera Transform not found!"});
    shaker->cameraShakeTransform = Ref<SceneObject>(pivot);
    Step(1);
    EXPECT_FALSE(Exact(rotation(), mid)) << "the shake in progress goes on untouched";
}

TEST_F(CameraShakeTest, ShakesComeFromLevelData) {
    const char* level = R"({"objects": [
        {"name": "Player"},
        {"name": "Shake Pivot", "parent": "Player"},
        {"name": "Quake", "components": [{"type": "CameraShakeSystem",
            "cameraShakeTransform": "Player/Shake Pivot",
            "shakeList": [{"shakeID": 4, "intensity": 2, "speed": 1, "axis": "Z",
                "shakeIntensityCurve": {"keys": [{"time": 0, "value": 0},
                    {"time": 0.2, "value": 5}, {"time": 0.4, "value": 0}]}}]},
          {"type": "OnStart", "customEvent": [
            {"target": "Quake", "component": "CameraShakeSystem", "operation": "Shake",
             "argument": 4}]}]}]})";
    auto errors = LoadLevelSnippet(*world, level);
    ASSERT_TRUE(errors.empty()) << errors.front();
    SceneObject* p = world->FindObject("Player/Shake Pivot");
    // OnStart has asked for id 4 by now, and the curve is still rising to its peak at 0.2 s. Only
    // Z may turn, so the x and y angles stay at 0.
    Step(5);
    EXPECT_GT(math::Angle(p->transform().localRotation(), math::Identity()), 0.5f);
    const Vec3 e = math::EulerAngles(p->transform().localRotation());
    EXPECT_NEAR(e.x, 0.f, 1e-3f);
    EXPECT_NEAR(e.y, 0.f, 1e-3f);
    // Carries the shake past the curve's last key at 0.4 s.
    Step(20);
    EXPECT_TRUE(Exact(p->transform().localRotation(), math::Identity()));
}

}  // namespace
}  // namespace waymark::test
