#include <gtest/gtest.h>

#include "support/WorldFixture.h"

namespace waymark::test {
namespace {

using TransformTest = WorldFixture;

TEST_F(TransformTest, WorldValuesFollowParents) {
    SceneObject& p = Create("P");
    SceneObject& c = Create("C", &p);
    p.transform().SetPosition({10, 0, 0});
    p.transform().SetRotation(math::Euler(0, 90, 0));
    c.transform().SetLocalPosition({0, 0, 2});  // 2 ahead of the parent, which faces +X
    EXPECT_TRUE(math::Approx(c.transform().position(), {12, 0, 0}));
    EXPECT_TRUE(math::Approx(c.transform().forward(), math::kRight));
    // A change to the parent reaches a child whose world values were already read.
    p.transform().SetPosition({0, 5, 0});
    EXPECT_TRUE(math::Approx(c.transform().position(), {2, 5, 0}));
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacement) {
    SceneObject& a = Create("A");
    a.transform().SetPosition({1, 2, 3});
    a.transform().SetRotation(math::Euler(0, 45, 0));
    a.transform().SetLocalScale({2, 2, 2});
    SceneObject& o = Create("O");
    o.transform().SetPosition({4, 0, 0});
    o.transform().SetRotation(math::Euler(10, 20, 0));

    o.transform().SetParent(&a.transform());
    EXPECT_TRUE(math::Approx(o.transform().position(), {4, 0, 0}));
    EXPECT_TRUE(math::Approx(o.transform().rotation(), math::Euler(10, 20, 0)));
    EXPECT_TRUE(math::Approx(o.transform().lossyScale(), {1, 1, 1}));
    EXPECT_EQ(o.transform().parent(), &a.transform());

    o.transform().SetParent(nullptr);
    EXPECT_TRUE(math::Approx(o.transform().position(), {4, 0, 0}));
    EXPECT_TRUE(math::Approx(o.transform().localPosition(), {4, 0, 0}));

    // Without keeping the world placement, the local values stay.
    o.transform().SetParent(&a.transform(), false);
    EXPECT_TRUE(math::Approx(o.transform().localPosition(), {4, 0, 0}));
    EXPECT_FALSE(math::Approx(o.transform().position(), {4, 0, 0}));
}

TEST_F(TransformTest, ReparentingUpdatesActiveInHierarchyAndScene) {
    Scene& other = world->CreateScene("Other");
    SceneObject& hidden = world->CreateObject("Hidden", &other);
    hidden.SetActive(false);
    SceneObject& o = Create("O");
    o.transform().SetParent(&hidden.transform());
    EXPECT_FALSE(o.activeInHierarchy());
    EXPECT_EQ(&o.scene(), &other);
    o.transform().SetParent(nullptr);
    EXPECT_TRUE(o.activeInHierarchy());
}

TEST_F(TransformTest, FindByPathAndWorldFind) {
    SceneObject& root = Create("Player");
    SceneObject& cam = Create("CameraRoot", &root);
    Create("Hand", &cam);
    EXPECT_EQ(world->FindObject("Player/CameraRoot/Hand"), &cam.transform().GetChild(0)->object());
    EXPECT_EQ(world->FindObject("Player/Nope"), nullptr);
    EXPECT_EQ(world->FindObject("Player"), &root);
}

}  // namespace
}  // namespace waymark::test
