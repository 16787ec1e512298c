/*
 * Loads levels from JSON and checks that the physics components they describe really work. One
 * level is written to cover the component types, one contains deliberate mistakes, and one is the
 * demo scene read from disk. Loading returns a list of errors, which the tests check before they
 * look up objects, since a failed load could leave nothing to find. What happens while stepping is
 * then judged by the info lines in the log.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "PhysicsFixture.h"
#include "support/LevelSnippet.h"
#include "waymark/game/interaction/Trigger.h"

namespace waymark::test {
namespace {

using LevelDataTest = PhysicsFixture;

TEST_F(LevelDataTest, CollidersBodiesAndSensorsComeFromLevelData) {
    auto errors = LoadLevelSnippet(*world, R"({"objects": [
      {"name": "Zone", "position": [0, 2, 0], "layer": 3, "components": [
        {"type": "BoxCollider", "size": [4, 1, 4], "center": [0, 0.5, 0], "isTrigger": true},
        {"type": "Trigger", "targetTag": ["Player"],
         "OnEnter": [{"target": "Say", "component": "Debuging", "operation": "_Toggle"}]}
      ]},
      {"name": "Player", "tag": "Player", "position": [0, 5, 0], "components": [
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.2},
        {"type": "PhysicsBody", "mass": 3, "freezeRotation": true}
      ]},
      {"name": "Mover", "position": [5, 0, 0], "components": [
        {"type": "CharacterMover", "height": 1.8, "radius": 0.35, "center": [0, 0.9, 0],
         "slopeLimit": 50, "stepOffset": 0.25, "skinWidth": 0.05}
      ]},
      {"name": "Off", "components": [{"type": "SphereCollider", "enabled": false}]},
      {"name": "Say", "components": [{"type": "Debuging", "DebugText": "Player in the zone"}]}
    ]})");
    ASSERT_TRUE(errors.empty()) << errors.front();
    auto* mover = world->FindObject("Mover")->GetComponent<CharacterMover>();
    EXPECT_EQ(mover->slopeLimit, 50.f);
    EXPECT_EQ(mover->stepOffset, 0.25f);
    EXPECT_EQ(world->FindObject("Player")->GetComponent<PhysicsBody>()->mass, 3.f);
    // The zone's box, the player's capsule and the mover count, one each.
    EXPECT_EQ(physics().colliderCount(), 3u);  // the disabled sphere is left out

    RayHit hit;
    // The zone's centre offset puts its box between y = 2 and 3, so a ray at 2.5 passes through it
    // only if the offset was read. The mask admits layer 3 alone, which proves the layer too.
    ASSERT_TRUE(
        physics().Raycast(Ray{Vec3(0, 2.5f, -5), math::kForward}, hit, 10.f, LayerMask::Of(3)));
    EXPECT_EQ(hit.object()->name(), "Zone");
    // The player's capsule starts with its lower end about 1.4 above the zone and gets there in
    // about 0.53 s, or 27 steps.
    Step(40);
    EXPECT_EQ(Infos(), (std::vector<std::string>{"Player in the zone"}));
}

TEST_F(LevelDataTest, MisspeltFieldsAndWrongKindsAreReportedAtLoad) {
    auto errors = LoadLevelSnippet(*world, R"({"objects": [
      {"name": "A", "components": [{"type": "SphereCollider", "radious": 1}]},
      {"name": "B", "components": [{"type": "PhysicsBody", "isKinematic": "yes"}]}
    ]})");
    ASSERT_EQ(errors.size(), 2u);
    // The level says "radious"; the message has to name the field that exists.
    EXPECT_NE(errors[0].find("radius"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("isKinematic"), std::string::npos) << errors[1];
    // The faulty sphere collider must not end up in the physics world.
    EXPECT_EQ(physics().colliderCount(), 0u);
}

// The demo's physics scene, played the way `waymark run --dt 0.02` plays it.
TEST_F(LevelDataTest, DemoPhysicsScenePlaysItsStory) {
    // The macro has to be a string literal, as it is joined to the path at compile time. The test
    // therefore does not depend on the working directory.
    std::ifstream file(WAYMARK_SOURCE_DIR "/demo/scenes/physics.json");
    ASSERT_TRUE(file) << "demo/scenes/physics.json";
    std::stringstream text;
    text << file.rdbuf();
    world->AddSystem<LevelAssets>().SetRoot(WAYMARK_SOURCE_DIR "/demo", &world->settings());
    auto errors = LoadLevelSnippet(*world, text.str());
    ASSERT_TRUE(errors.empty()) << errors.front();
    Step(300);
    const std::vector<std::string> story{"onEnterDistance", "Goal: ball entered", "Goal: ball left",
                                         "onOutOfDistance", "COLLISION?",         "Wall: hit hard"};
    const auto lines = Infos();
    size_t next = 0;
    // Matches the story as a subsequence: next moves on only when the line it waits for appears,
    // and other lines in between are passed over. If "Goal: ball left" came before "Goal: ball
    // entered", it would be skipped and next would stop short of 6.
    for (const std::string& line : lines)
        if (next < story.size() && line == story[next]) ++next;
    EXPECT_EQ(next, story.size()) << "log: " << ::testing::PrintToString(lines);
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace waymark::test
