#include <gtest/gtest.h>

#include "support/GlSceneFixture.h"
#include "waymark/game/interaction/PickableObject.h"
#include "waymark/game/interaction/PickupManager.h"
#include "waymark/physics/BoxCollider.h"
#include "waymark/physics/PhysicsBody.h"

namespace waymark::test {
namespace {

// The player stands with a wall 0.5 ahead and holds a box at 1 ahead, beyond the wall: the box
// is inside the wall. Drawn first-person it shows whole, over the wall.
class FirstPersonTest : public GlSceneFixture {
protected:
    FirstPersonTest() {
        camera->transform().SetPosition(Vec3(0.f, 1.6f, 0.f));
        camera->transform().SetRotation(Quat(1.f, 0.f, 0.f, 0.f));
        camera->nearClipPlane = 0.1f;
        grey = MakeMaterial("Wall", Color{0.5f, 0.5f, 0.5f, 1.f});
        red = MakeMaterial("Box", Color{0.9f, 0.1f, 0.1f, 1.f});
        Add("Wall", MeshKind::Box, Vec3(0.f, 1.6f, 0.6f), Vec3(8.f, 4.f, 0.2f), grey);
        hold = &Create("Hold Point", &camera->object());
        hold->transform().SetLocalPosition(Vec3(0.f, -0.2f, 1.f));
        Create("Level").AddComponent<game::PickupManager>();
        SceneObject& box = Create("Box");
        boxObject = &box;
        box.transform().SetPosition(Vec3(2.f, 0.2f, 3.f));
        box.transform().SetLocalScale(Vec3(0.3f));
        box.AddComponent<BoxCollider>();
        box.AddComponent<PhysicsBody>();
        Renderer& r = box.AddComponent<Renderer>();
        r.SetMaterial(red);
        pickable = &box.AddComponent<game::PickableObject>();
        pickable->PickTransform = Ref<SceneObject>(hold);
    }
    // How many of the box's corner-near points (a quarter in from each corner) show red.
    int RedCorners(const Image& image, const SceneObject& box) {
        int red = 0;
        const Vec3 c = box.transform().position();
        for (float dx : {-0.1f, 0.1f})
            for (float dy : {-0.1f, 0.1f}) {
                const Color p = PixelAt(image, c + Vec3(dx, dy, -0.15f));
                if (p.r > 0.4f && p.g < 0.2f && p.b < 0.2f) ++red;
            }
        return red;
    }
    Material *grey = nullptr, *red = nullptr;
    SceneObject* hold = nullptr;
    SceneObject* boxObject = nullptr;
    game::PickableObject* pickable = nullptr;
};

TEST_F(FirstPersonTest, ABoxHeldAgainstAWallShowsWholeOnceItsHoldPointIsFirstPerson) {
    Step();
    pickable->_PickThisObject();
    SceneObject& box = *boxObject;
    ASSERT_EQ(box.transform().parent(), &hold->transform());

    Image image = Shoot();
    EXPECT_EQ(RedCorners(image, box), 0) << "without a first-person root the wall hides the box";

    camera->firstPersonRoot = Ref<SceneObject>(&camera->object());
    image = Shoot();
    EXPECT_EQ(RedCorners(image, box), 4) << "the whole held box shows over the wall";
    const Color wall = PixelAt(image, Vec3(-1.f, 1.6f, 0.5f));
    EXPECT_NEAR(wall.r, wall.b, 0.02f) << "the wall beside the box is still drawn";

    // Dropped, it leaves the hold point and the wall hides it again.
    world->FindObject("Level")->GetComponent<game::PickupManager>()->Drop();
    image = Shoot();
    EXPECT_EQ(RedCorners(image, box), 0);
}

TEST_F(FirstPersonTest, ARendererSwitchedFirstPersonShowsOverTheWallWithItsParts) {
    // A tool is not parented to the hold point: its pick-up list switches it, parts and all.
    SceneObject& tool = *boxObject;
    tool.GetComponent<PhysicsBody>()->SetKinematic(true);  // held still, as carrying would
    tool.transform().SetPosition(Vec3(0.f, 1.4f, 1.f));
    SceneObject& handle = Create("Handle", &tool);
    handle.transform().SetLocalPosition(Vec3(0.f, 0.f, 0.f));
    Renderer& part = handle.AddComponent<Renderer>();
    part.SetMaterial(red);
    part.castShadows = false;

    Image image = Shoot();
    EXPECT_EQ(RedCorners(image, tool), 0);
    tool.GetComponent<Renderer>()->_SetFirstPerson(true);
    EXPECT_TRUE(part.firstPerson) << "the parts below the object switch with it";
    image = Shoot();
    EXPECT_EQ(RedCorners(image, tool), 4);
    tool.GetComponent<Renderer>()->_SetFirstPerson(false);
    image = Shoot();
    EXPECT_EQ(RedCorners(image, tool), 0);
}

}  // namespace
}  // namespace waymark::test
