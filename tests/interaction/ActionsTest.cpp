/*
 * Runs the action components on small JSON levels and checks the resulting transforms, parents and
 * log lines. A test loads its level, steps once or more so that the components start, calls the
 * operations directly as an event list would, and then reads the world again through Obj.
 * References from Obj or GetComponent belong to the current world, so none may be kept across
 * Fresh(), which replaces it. The ray contact test also writes to the static
 * RaycastShoot::HitInfo, which does not belong to a world.
 */
#include <gtest/gtest.h>

#include "support/LevelSnippet.h"
#include "support/WorldFixture.h"
#include "waymark/game/actions/ObjectActivator.h"
#include "waymark/game/actions/PlayAnimation.h"
#include "waymark/game/actions/RotateObject.h"
#include "waymark/game/actions/SetParent.h"
#include "waymark/game/actions/SetTransformToRayContact.h"
#include "waymark/game/actions/moveObject.h"
#include "waymark/game/actions/spawnObject.h"
#include "waymark/game/interaction/RaycastShoot.h"

namespace waymark::test {
namespace {

using namespace game;

class ActionsTest : public WorldFixture {
protected:
    void Load(const std::string& json) {
        auto errors = LoadLevelSnippet(*world, json);
        // The streamed text is evaluated only when the assertion fails, so front() is not reached
        // on an empty list.
        ASSERT_TRUE(errors.empty()) << errors.front();
    }
    SceneObject& Obj(const char* path) {
        SceneObject* o = world->FindObject(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // Gives a loop pass an empty world, so that object names and counts do not carry over. The
    // scene pointer has to be renewed with it, as it points into the old world.
    void Fresh() {
        world = std::make_unique<World>();
        scene = &world->CreateScene("Test");
    }
};

// Compares by distance, so the error of all three axes together must stay under 1e-3. Only a is
// printed, so the measured value goes first.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(glm::length(a - b), 0.f, 1e-3f) << a.x << "," << a.y << "," << a.z;
}

TEST_F(ActionsTest, SpawnObjectWithAndWithoutAParent) {
    for (bool withParent : {false, true}) {
        Fresh();
        Load(std::string(R"({"objects": [
            {"name": "Template", "active": false, "scale": [2, 2, 2], "components": [{"type": "RotateObject"}]},
            {"name": "Spot", "position": [4, 1, 0], "rotation": [0, 90, 0]},
            {"name": "Shelf", "position": [0, 10, 0], "scale": [2, 2, 2]},
            {"name": "Spawner", "components": [{"type": "spawnObject", "ObjectPrefabToSpawn": "Template",
              "SpawnTransform": "Spot")") +
             (withParent ? R"(, "SpawnParentTransform": "Shelf")" : "") + "}]}]}");
        // The count is taken after this first step, so the single object added later can only come
        // from _Trigger().
        Step();
        size_t before = world->objects().size();
        Obj("Spawner").GetComponent<spawnObject>()->_Trigger();
        ASSERT_EQ(world->objects().size(), before + 1);
        // A new object is appended to the world's list, so the copy is its last entry. The
        // RotateObject component shows that it was made from Template.
        SceneObject& copy = *world->objects().back();
        EXPECT_NE(copy.GetComponent<RotateObject>(), nullptr);
        ExpectNear(copy.transform().position(), Vec3(4, 1, 0));
        EXPECT_NEAR(copy.transform().eulerAngles().y, 90.f, 0.1f);
        if (withParent) {
            EXPECT_EQ(copy.transform().parent(), &Obj("Shelf").transform());
            // The copy keeps the world position of Spot under its parent. Shelf stands at y 10
            // with scale 2, so locally that is (4 / 2, (1 - 10) / 2, 0) = (2, -4.5, 0).
            ExpectNear(copy.transform().localPosition(), Vec3(2, -4.5f, 0));
        } else {
            EXPECT_EQ(copy.transform().parent(), nullptr);
        }
    }
}

TEST_F(ActionsTest, MoversAdvanceInScaledGameTime) {
    Load(R"({"objects": [
        {"name": "Spinner", "components": [{"type": "RotateObject"}]},
        {"name": "Cart", "rotation": [0, 90, 0], "components": [{"type": "moveObject",
          "Direction": [0, 0, 1], "speed": 2, "canMove": true}]}]})");
    Step(50);  // one second
    // The level sets no speed for RotateObject, so this is its default at work: 30 degrees in one
    // second.
    EXPECT_NEAR(Obj("Spinner").transform().eulerAngles().y, 30.f, 0.01f);
    // The yaw of 90 turns the local +z direction to world +x, and speed 2 for one second gives 2
    // units.
    ExpectNear(Obj("Cart").transform().position(), Vec3(2, 0, 0));  // along its turned forward
    world->time().timeScale = 0.f;
    Step(50);
    EXPECT_NEAR(Obj("Spinner").transform().eulerAngles().y, 30.f, 0.01f);
    ExpectNear(Obj("Cart").transform().position(), Vec3(2, 0, 0));
    // Game time runs again before the cart is stopped, so its standing still can only come from
    // _StopMovement().
    world->time().timeScale = 1.f;
    Obj("Cart").GetComponent<moveObject>()->_StopMovement();
    Step(10);
    ExpectNear(Obj("Cart").transform().position(), Vec3(2, 0, 0));
}

TEST_F(ActionsTest, OnStartDoesNotRaiseAgainWhenReactivated) {
    Load(R"({"objects": [
        {"name": "Box", "components": [{"type": "OnStart", "customEvent": [
          {"target": "Box", "component": "Debuging", "operation": "_Toggle"}]},
          {"type": "Debuging", "DebugText": "started"}]},
        {"name": "Switcher", "components": [{"type": "ObjectActivator", "Objects": ["Box", "Gone"]}]},
        {"name": "Gone"}]})");
    // Gone stays listed in the activator's Objects although it no longer exists. Both operations
    // must pass over it, which the empty error list at the end confirms.
    world->Destroy(Obj("Gone"));
    Step();
    auto& activator = *Obj("Switcher").GetComponent<ObjectActivator>();
    activator._DeactivateObject();
    Step();
    // Says that Switcher itself is still active: only the listed objects are switched.
    EXPECT_FALSE(Obj("Switcher").activeSelf() == false);
    activator._ActivateObject();
    Step(3);
    size_t starts = 0;
    for (const auto& line : Infos())
        starts += line == "started";
    // Box ran for a frame before it was switched off and for three after it came back, yet its
    // start event may be logged only once.
    EXPECT_EQ(starts, 1u);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(ActionsTest, RayContactPlacementAndParenting) {
    Load(R"({"objects": [
        {"name": "Flag", "position": [5, 5, 5], "rotation": [10, 20, 30]},
        {"name": "Placer", "components": [{"type": "SetTransformToRayContact", "Target": "Flag"}]},
        {"name": "Holder", "position": [1, 2, 3], "rotation": [0, 45, 0]},
        {"name": "Child", "parent": "Holder", "position": [1, 0, 0]},
        {"name": "Parenter", "components": [{"type": "SetParent", "childObj": "Holder/Child"}]}]})");
    Step();
    auto& placer = *Obj("Placer").GetComponent<SetTransformToRayContact>();
    placer._Trigger();  // before any hit: the origin, unturned
    ExpectNear(Obj("Flag").transform().position(), Vec3(0));
    EXPECT_NEAR(math::Angle(Obj("Flag").transform().rotation(), math::Identity()), 0, 0.01f);
    // The hit is written by hand in place of a real ray, because the placer reads the static
    // HitInfo.
    RaycastShoot::HitInfo->point = Vec3(1, 0, 0);
    RaycastShoot::HitInfo->normal = Vec3(-1, 0, 0);  // a wall facing -x
    placer._Trigger();
    ExpectNear(Obj("Flag").transform().up(), Vec3(-1, 0, 0));
    // Up follows the wall's normal, and the cross product works out to (0, 0, -1), so forward runs
    // along the wall and not into it.
    ExpectNear(Obj("Flag").transform().forward(), glm::cross(Vec3(0, -1, 0), Vec3(-1, 0, 0)));

    SceneObject& child = Obj("Holder/Child");
    // Under Holder, turned by 45 degrees, this is about (1.71, 2, 2.29), far from the local (1, 0,
    // 0). The comparison therefore shows that leaving the parent keeps the world position and not
    // the local one.
    Vec3 world0 = child.transform().position();
    Obj("Parenter").GetComponent<SetParent>()->_Trigger();  // no parent: to the top level
    EXPECT_EQ(child.transform().parent(), nullptr);
    ExpectNear(child.transform().position(), world0);
}

}  // namespace
}  // namespace waymark::test

namespace waymark::test {
namespace {

TEST_F(ActionsTest, PlayAnimationWithoutPlayersReportsConfigurationErrors) {
    Load(R"({"objects": [{"name": "Statue", "components": [{"type": "PlayAnimation"}]}]})");
    Step();
    auto& play = *Obj("Statue").GetComponent<game::PlayAnimation>();
    play._PlayAnimation(nullptr);
    play._SetSpeed(2.f);  // no players: nothing to touch
    play._SetAnimatorParamiterNameBool("open");
    play._SetAnimatorParamiterNameTrigger("wave");
    // _SetSpeed adds no line, while each of the two parameter calls adds its own: this error is
    // repeated per request.
    const std::vector<std::string> expected = {
        "(Statue) [PlayAnimation._PlayAnimation]: no clip given",
        "(Statue) [PlayAnimation.animator]: the object has no AnimParams",
        "(Statue) [PlayAnimation.animator]: the object has no AnimParams",
    };
    EXPECT_EQ(Errors(), expected);
}

}  // namespace
}  // namespace waymark::test
