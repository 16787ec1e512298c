// The manager-driven player on the character mover, on real geometry: ramps, steps, walls met at
// an angle, and the floor at different frame rates.

#include <cmath>

#include "PlayerFixture.h"

namespace waymark::test {
namespace {

using game::PlatformKind;

class WalkingGeometryTest : public PlayerFixture {
protected:
    void Fresh() {
        world = std::make_unique<World>();
        input = &world->EnsureSystem<InputSystem>();
        world->CreateScene("Test");
    }
    void WalkForward(int frames, float dt = kDt60) {
        input->SetKey(Key::W, true);
        Step(frames, dt);
        input->SetKey(Key::W, false);
    }
};

// A slab 1 thick tilted about x, its top surface rising toward +z from (0, 0, 2).
std::string Ramp(float degrees) {
    const float rad = degrees * math::kDegToRad;
    const Vec3 along(0, std::sin(rad), std::cos(rad)), normal(0, std::cos(rad), -std::sin(rad));
    return BoxJson("Ramp", Vec3(0, 0, 2) + along * 5.f - normal * 0.5f, Vec3(4, 1, 10),
                   Vec3(-degrees, 0, 0));
}

TEST_F(WalkingGeometryTest, ClimbsARampUnderTheSlopeLimitAndStopsAtASteeperOne) {
    for (const auto& [degrees, climbs] : {std::pair{25.f, true}, std::pair{60.f, false}}) {
        SCOPED_TRACE(degrees);
        Fresh();
        Load(Floor() + "," + Ramp(degrees));
        Step(10, kDt60);
        WalkForward(100);  // about 6.7 units, short of the top
        if (climbs) {
            EXPECT_GT(position().y, 1.5f) << position().z;
            EXPECT_TRUE(manager->isGrounded);
        } else {
            EXPECT_LT(position().y, 0.5f);
            EXPECT_LT(position().z, 2.f);
        }
    }
}

TEST_F(WalkingGeometryTest, ClimbsAStepUnderTheStepOffsetOnly) {
    for (const auto& [height, climbs] : {std::pair{0.25f, true}, std::pair{0.4f, false}}) {
        SCOPED_TRACE(height);
        Fresh();
        Load(Floor() + "," + BoxJson("Step", Vec3(0, height * 0.5f, 4), Vec3(4, height, 2)));
        Step(10, kDt60);
        WalkForward(75);  // about 5 units: onto the step, not past it
        if (climbs) {
            EXPECT_NEAR(position().y, height, 0.1f);
            EXPECT_GT(position().z, 3.5f);
        } else {
            EXPECT_LT(position().y, 0.1f);
            EXPECT_LT(position().z, 3.f);
        }
    }
}

TEST_F(WalkingGeometryTest, SlidesAlongAWallMetAtFortyFiveDegrees) {
    // A wall across the path, turned 45 degrees: walking straight at it slides along it.
    Load(Floor() + "," + BoxJson("Wall", Vec3(0, 1.5f, 3), Vec3(20, 3, 0.5f), Vec3(0, 45, 0)));
    Step(10, kDt60);
    WalkForward(90);
    const Vec3 p = position();
    EXPECT_GT(std::fabs(p.x), 1.f) << "slid along the wall";
    EXPECT_GT(manager->currentMovementSpeed, 2.f) << "still moving, about 4 × cos 45";
    // Never through it: on the near side of the wall's plane.
    const Vec3 n = math::Euler(0, 45, 0) * Vec3(0, 0, -1);
    EXPECT_GT(glm::dot(p - Vec3(0, 0, 3), n), 0.25f + 0.35f);
}

TEST_F(WalkingGeometryTest, NeverSinksIntoOrFallsThroughTheFloorAtAnyFrameRate) {
    for (const float fps : {30.f, 60.f, 144.f}) {
        SCOPED_TRACE(fps);
        Fresh();
        // Dropped from high up onto a thin floor, then walking, jumping and landing on it.
        Load(BoxJson("Floor", Vec3(0, -0.05f, 0), Vec3(60, 0.1f, 60)), "CharacterController",
             PlatformKind::PC, "", Vec3(0, 20, 0));
        const float dt = 1.f / fps;
        float lowest = 100.f;
        input->SetKey(Key::W, true);
        for (int i = 0; i < int(4.f * fps); ++i) {
            input->SetKey(Key::Space, i % int(fps) == 0);
            Step(1, dt);
            lowest = std::min(lowest, position().y);
        }
        EXPECT_GE(lowest, -1e-3f);
        input->ReleaseAll();
        Step(int(fps), dt);
        EXPECT_TRUE(manager->isGrounded);
        EXPECT_NEAR(position().y, 0.08f, 0.02f);
    }
}

}  // namespace
}  // namespace waymark::test
