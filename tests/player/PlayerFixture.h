#pragma once
// A first-person player loaded from level data the way a level has it (capsule, manager, camera
// rig, ground check), with an input manager and geometry given as boxes, stepped at a fixed
// frame time.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/LevelSnippet.h"
#include "support/WorldFixture.h"
#include "waymark/game/input/InputManager.h"
#include "waymark/game/input/SystemPlatformManager.h"
#include "waymark/game/player/PlayerControlerManager.h"
#include "waymark/input/InputSystem.h"
#include "waymark/physics/BoxCollider.h"
#include "waymark/physics/CapsuleCollider.h"
#include "waymark/physics/CharacterMover.h"
#include "waymark/physics/PhysicsBody.h"
#include "waymark/physics/PhysicsWorld.h"

namespace waymark::test {

inline std::string BoxJson(const char* name, Vec3 at, Vec3 size, Vec3 rotation = Vec3(0.f)) {
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  R"({"name": "%s", "position": [%g, %g, %g], "rotation": [%g, %g, %g],)"
                  R"( "components": [{"type": "BoxCollider", "size": [%g, %g, %g]}]})",
                  name, at.x, at.y, at.z, rotation.x, rotation.y, rotation.z, size.x, size.y,
                  size.z);
    return buf;
}

/// A floor 60 x 60 whose top is at height 0.
inline std::string Floor() {
    return BoxJson("Floor", Vec3(0, -0.5f, 0), Vec3(60, 1, 60));
}

class PlayerFixture : public WorldFixture {
protected:
    PlayerFixture() { input = &world->EnsureSystem<InputSystem>(); }

    /// Loads `geometry` (comma-separated objects) with a player standing at `at`, yaw `yaw`.
    /// `managerFields` are extra fields of the manager, e.g. R"("canRun": true)".
    void Load(const std::string& geometry, const char* kind = "CharacterController",
              game::PlatformKind platform = game::PlatformKind::PC,
              const std::string& managerFields = "", Vec3 at = Vec3(0.f), float yaw = 0.f) {
        *game::SystemPlatformManager::staticSelectedPlatform = platform;
        char player[2048];
        std::snprintf(player, sizeof player, R"(
    {"name": "Input", "components": [{"type": "InputManager"}]},
    {"name": "Player", "id": "player", "tag": "Player", "layer": 9,
     "position": [%g, %g, %g], "rotation": [0, %g, 0], "components": [
      {"type": "CapsuleCollider", "height": 2, "radius": 0.4, "center": [0, 1, 0]},
      {"type": "PlayerControlerManager", "SelectedControler": "%s",
       "canMove": true, "canLook": true, "canJump": true, "canCrouch": true,
       "crouchColliderHight": 1, "GroundCheckPoint": "Player/GroundCheck",
       "GroundCheckDistance": 0.41, "groundMask": [0], "StandCheckDistance": 0.9,
       "standMask": [0], "CameraRoot": "Player/CameraRoot",
       "CameraPosition": "Player/CameraRoot/CameraPosition",
       "CameraHolder": "Player/CameraRoot/CameraHolder"%s%s}]},
    {"name": "GroundCheck", "parent": "Player", "position": [0, 0.3, 0]},
    {"name": "CameraRoot", "parent": "Player", "position": [0, 1.6, 0]},
    {"name": "CameraPosition", "parent": "Player/CameraRoot"},
    {"name": "CameraHolder", "parent": "Player/CameraRoot"})",
                      at.x, at.y, at.z, yaw, kind, managerFields.empty() ? "" : ", ",
                      managerFields.c_str());
        const std::string json =
            "{\"objects\": [" + geometry + (geometry.empty() ? "" : ",") + player + "]}";
        const auto errors = LoadLevelSnippet(*world, json);
        ASSERT_TRUE(errors.empty()) << errors.front();
        playerObject = world->FindObject("Player");
        ASSERT_NE(playerObject, nullptr);
        manager = playerObject->GetComponent<game::PlayerControlerManager>();
        ASSERT_NE(manager, nullptr);
    }

    Vec3 position() const { return playerObject->transform().position(); }
    Transform& holder() const { return manager->CameraHolder->transform(); }
    Transform& head() const { return manager->CameraRoot->transform(); }

    /// Steps until the player stands still on the ground.
    void Settle(float dt = kDt60) { Step(30, dt); }

    static constexpr float kDt60 = 1.f / 60.f;
    InputSystem* input = nullptr;
    SceneObject* playerObject = nullptr;
    game::PlayerControlerManager* manager = nullptr;
};

}  // namespace waymark::test
