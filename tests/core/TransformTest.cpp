/*
 * Builds small object trees and checks how world position, rotation and scale follow from local
 * values, how they react to moves and reparenting, and how objects are found by path. Tests often
 * read world values, change an ancestor, then read again, so a stale cached value would show up.
 */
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
    // A yaw of 90 turns the child's local (0, 0, 2) into (2, 0, 0), and adding the parent's (10,
    // 0, 0) gives 12.
    EXPECT_TRUE(math::Approx(c.transform().position(), {12, 0, 0}));
    EXPECT_TRUE(math::Approx(c.transform().forward(), math::kRight));
    // A change to the parent reaches a child whose world values were already read.
    p.transform().SetPosition({0, 5, 0});
    EXPECT_TRUE(math::Approx(c.transform().position(), {2, 5, 0}));
}

// World values are exactly the products of the local placements down the chain, however they
// were cached, and follow a grandparent's move.
TEST_F(TransformTest, WorldValuesAreExactProductsOfLocalPlacements) {
    SceneObject& a = Create("A");
    SceneObject& b = Create("B", &a);
    SceneObject& c = Create("C", &b);
    const Transform* chain[] = {&a.transform(), &b.transform(), &c.transform()};
    // Recomputes each world value from the root down and compares with EXPECT_EQ, without
    // tolerance. The operations and their order therefore have to match Transform's bit for bit;
    // the root's values are taken as they are, because an extra multiply or normalise could change
    // the last bits.
    auto check = [&] {
        Mat4 m(1.f);
        Quat r = math::Identity();
        Vec3 s(1.f);
        for (size_t i = 0; i < 3; ++i) {
            const Transform& t = *chain[i];
            m = i == 0 ? math::TRS(t.localPosition(), t.localRotation(), t.localScale())
                       : m * math::TRS(t.localPosition(), t.localRotation(), t.localScale());
            r = i == 0 ? t.localRotation() : glm::normalize(r * t.localRotation());
            s = i == 0 ? t.localScale() : s * t.localScale();
            EXPECT_EQ(t.localToWorld(), m) << i;
            EXPECT_EQ(t.rotation(), r) << i;
            EXPECT_EQ(t.lossyScale(), s) << i;
            EXPECT_EQ(t.position(), Vec3(m[3]));
        }
    };
    a.transform().SetLocalPosition({1.5f, -2.f, 3.25f});
    a.transform().SetLocalEulerAngles({10.f, 33.f, -7.f});
    a.transform().SetLocalScale({2.f, 0.5f, 3.f});
    b.transform().SetLocalPosition({0.1f, 0.2f, -0.3f});
    b.transform().SetLocalEulerAngles({-45.f, 12.f, 80.f});
    // Uneven and negative factors make the chain shear and mirror. The scale is still expected to
    // be the plain componentwise product, whatever the rotations are.
    b.transform().SetLocalScale({1.f, -1.f, 0.25f});
    c.transform().SetLocalPosition({7.f, 0.f, 1.f});
    c.transform().SetLocalEulerAngles({0.f, 271.f, 3.f});
    check();
    // Only the grandparent changes here, so the new values must get through B to reach C.
    a.transform().SetLocalEulerAngles({0.f, -90.f, 0.f});  // after C's values were read
    a.transform().SetLocalScale({1.f, 1.f, 4.f});
    check();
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
    // The parent's scale is 2, so keeping a world scale of 1 means the local scale has become 0.5.
    EXPECT_TRUE(math::Approx(o.transform().lossyScale(), {1, 1, 1}));
    EXPECT_EQ(o.transform().parent(), &a.transform());

    o.transform().SetParent(nullptr);
    EXPECT_TRUE(math::Approx(o.transform().position(), {4, 0, 0}));
    EXPECT_TRUE(math::Approx(o.transform().localPosition(), {4, 0, 0}));

    // Without keeping the world placement, the local values stay.
    o.transform().SetParent(&a.transform(), false);
    EXPECT_TRUE(math::Approx(o.transform().localPosition(), {4, 0, 0}));
    // The kept local (4, 0, 0) is now doubled, turned by 45 degrees and offset by (1, 2, 3),
    // landing near (6.66, 2, -2.66).
    EXPECT_FALSE(math::Approx(o.transform().position(), {4, 0, 0}));
}

TEST_F(TransformTest, ReparentingUpdatesActiveInHierarchyAndScene) {
    Scene& other = world->CreateScene("Other");
    SceneObject& hidden = world->CreateObject("Hidden", &other);
    hidden.SetActive(false);
    SceneObject& o = Create("O");
    o.transform().SetParent(&hidden.transform());
    // O's own flag was never cleared; it counts as inactive only through its parent, which is why
    // detaching it is enough to bring it back.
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
    // A path that matches only partway gives null, not the deepest object reached.
    EXPECT_EQ(world->FindObject("Player/Nope"), nullptr);
    EXPECT_EQ(world->FindObject("Player"), &root);
}

}  // namespace
}  // namespace waymark::test
