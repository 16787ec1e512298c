// The first-person player's cost per frame: one whole frame of the demo's walk course with the
// player walking and looking (manager, character mover, mouse look and camera follow, plus the
// rest of the frame), and 100 standalone controllers walking side by side on one floor.

#include <benchmark/benchmark.h>

#include <memory>

#include "AllocCounter.h"
#include "waymark/core/World.h"
#include "waymark/game/input/InputManager.h"
#include "waymark/game/input/SystemPlatformManager.h"
#include "waymark/game/player/PlayerCharacterControler.h"
#include "waymark/game/player/PlayerControlerManager.h"
#include "waymark/input/InputSystem.h"
#include "waymark/physics/BoxCollider.h"
#include "waymark/physics/CharacterMover.h"
#include "waymark/scenes/GameSession.h"

namespace waymark::bench {
namespace {

constexpr float kDt = 1.f / 60.f;

void BM_PlayerFrame(benchmark::State& state) {
    GameSession session;
    LevelReport report;
    // Start is reached only when Open has succeeded, since its argument already reads the opened
    // project.
    if (!session.Open(WAYMARK_SOURCE_DIR "/demo/game.json", report) ||
        !session.Start(session.project().IndexOf("Walk"), report)) {
        state.SkipWithError("the demo's Walk scene did not load");
        return;
    }
    World& world = session.world();
    InputSystem& input = world.EnsureSystem<InputSystem>();
    // Half a second without input, so that the start of the scene is over before the walk begins.
    for (int i = 0; i < 30; ++i)
        session.Step(kDt);
    // Walking in a circle about 2.5 across on the floor before the ramp, turning three degrees
    // a frame (the scene's sensitivity gives 0.1 degree a pixel), so that it never leaves it.
    input.SetKey(Key::W, true);
    // One second of the same walk, half a circle at three degrees a frame, so that the timed
    // frames begin with the player already moving.
    for (int i = 0; i < 60; ++i) {
        input.AddMouseDelta(Vec2(30.f, 0.f));
        session.Step(kDt);
    }
    const uint64_t before = AllocationCount();
    for (auto _ : state) {
        // Needed before every step: without the turn the player would walk straight on and leave
        // the floor before the ramp.
        input.AddMouseDelta(Vec2(30.f, 0.f));
        session.Step(kDt);
    }
    // Read before the player is looked up below, so that only the frames' own allocations are
    // counted.
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    auto* player = world.FindObject("Player")->GetComponent<game::PlayerControlerManager>();
    // These two show that the timed frames did the intended work: a player in the air or at speed
    // 0 would cost something else.
    state.counters["grounded"] = player->isGrounded ? 1.0 : 0.0;
    state.counters["speed"] = player->currentMovementSpeed;
}
BENCHMARK(BM_PlayerFrame)->Unit(benchmark::kMicrosecond);

void BM_StandaloneControllers100(benchmark::State& state) {
    *game::SystemPlatformManager::staticSelectedPlatform = game::PlatformKind::PC;
    auto world = std::make_unique<World>();
    world->CreateScene("Bench");
    world->CreateObject("Input").AddComponent<game::InputManager>();
    SceneObject& floor = world->CreateObject("Floor");
    floor.transform().SetPosition(Vec3(0, -0.5f, 0));
    // Reaches from -100 to 100 in x and from -200 to 200 in z.
    floor.AddComponent<BoxCollider>().size = Vec3(200, 1, 400);
    for (int i = 0; i < 100; ++i) {
        SceneObject& body = world->CreateObject("Body");
        // The ground check looks at layer 0 only, so on layer 9 a body cannot take itself or a
        // neighbour for ground.
        body.SetLayer(9);
        // The row runs from x = -75 to 73.5. With a radius of 0.4, neighbours 1.5 apart keep a gap
        // of 0.7. From z = -150 there are 350 units of floor toward +z, about 7,000 frames at a
        // speed of 3.
        body.transform().SetPosition(Vec3(-75.f + 1.5f * static_cast<float>(i), 0.f, -150.f));
        auto& mover = body.AddComponent<CharacterMover>();
        mover.radius = 0.4f;
        mover.center = Vec3(0, 1, 0);
        // A child of the body, so the ground check point travels with it.
        SceneObject& feet = world->CreateObject("Feet", nullptr, &body.transform());
        feet.transform().SetLocalPosition(Vec3(0, 0.3f, 0));
        SceneObject& head = world->CreateObject("Head", nullptr, &body.transform());
        head.transform().SetLocalPosition(Vec3(0, 1.6f, 0));
        auto& c = body.AddComponent<game::PlayerCharacterControler>();
        c.canMove = c.canRun = c.canJump = c.canCrouch = true;
        c.walkingSpeed = 3.f;
        c.runningSpeed = 5.f;
        c.crouchSpeed = 1.5f;
        c.groundLayer = LayerMask::Of(0);
        // Measured from Feet, 0.3 above the body's origin, so the check reaches 0.11 below that
        // origin.
        c.groundCheckDistance = 0.41f;
        c.groundCheckPos = Ref<SceneObject>(&feet);
        c.standUpCheckDistance = 0.7f;
        c.canStandUpCheck = Ref<SceneObject>(&head);
        c.cameraHolder = Ref<SceneObject>(&head);
        c.jumpForce = 8.f;
        c.crouchColliderHight = 1.f;
        c.crouchCameraHight = 0.8f;
    }
    InputSystem& input = world->EnsureSystem<InputSystem>();
    // The world has one input system, so this single key makes all 100 bodies walk.
    input.SetKey(Key::W, true);
    for (int i = 0; i < 60; ++i)
        world->Step(kDt);
    const uint64_t before = AllocationCount();
    for (auto _ : state)
        world->Step(kDt);
    // The total for all 100 controllers in a frame, not the figure for one.
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    world.reset();
}
BENCHMARK(BM_StandaloneControllers100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace waymark::bench
