// The tree of world boxes that culling walks: what a query finds must be exactly what testing
// every box would find, through inserts, moves, removals and a rebuild of many at once.

#include <gtest/gtest.h>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include <algorithm>
#include <random>
#include <vector>

#include "waymark/render/BoundsTree.h"

namespace waymark::test {
namespace {

Bounds Box(Vec3 centre, Vec3 half) {
    Bounds b;
    b.min = centre - half;
    b.max = centre + half;
    b.valid = true;
    return b;
}

// Items are their own index, stored as the item pointer.
void* ItemOf(size_t i) {
    return reinterpret_cast<void*>(i + 1);
}

class BoundsTreeTest : public ::testing::Test {
protected:
    Bounds RandomBox() {
        std::uniform_real_distribution<float> at(-200.f, 200.f), size(0.f, 4.f);
        return Box(Vec3(at(rng), at(rng) * 0.1f, at(rng)), Vec3(size(rng), size(rng), size(rng)));
    }
    // Every live item whose box the view reaches, found both ways.
    void ExpectSameAsEveryBox(const Frustum& view, const char* what) {
        std::vector<size_t> expected, found;
        for (size_t i = 0; i < boxes.size(); ++i)
            if (leaves[i] != BoundsTree::kNone && view.Intersects(boxes[i])) expected.push_back(i);
        tree.Query(view, [&](int32_t leaf) {
            found.push_back(reinterpret_cast<size_t>(tree.item(leaf)) - 1);
            EXPECT_EQ(tree.box(leaf).min, boxes[found.back()].min);
        });
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected) << what;
    }
    static Frustum View(Vec3 eye, float yawDegrees, float farPlane) {
        const Mat4 proj = glm::perspectiveLH_NO(glm::radians(60.f), 16.f / 9.f, 0.3f, farPlane);
        const Mat4 view = glm::rotate(Mat4(1.f), glm::radians(-yawDegrees), Vec3(0.f, 1.f, 0.f)) *
                          glm::translate(Mat4(1.f), -eye);
        return Frustum::FromMatrix(proj * view);
    }
    std::mt19937 rng{7};
    BoundsTree tree;
    std::vector<Bounds> boxes;
    std::vector<int32_t> leaves;
};

TEST_F(BoundsTreeTest, QueriesFindWhatTestingEveryBoxFinds) {
    // A load's worth built into the tree, then more added loose, then moves (small ones stay in
    // their leaves, jumps leave them) and removals, then everything built in again.
    for (int i = 0; i < 3000; ++i) {
        boxes.push_back(RandomBox());
        leaves.push_back(tree.Insert(boxes.back(), ItemOf(boxes.size() - 1)));
    }
    tree.Flush();
    EXPECT_EQ(tree.loose(), 0u);
    for (int i = 0; i < 500; ++i) {
        boxes.push_back(RandomBox());
        leaves.push_back(tree.Insert(boxes.back(), ItemOf(boxes.size() - 1)));
    }
    const Frustum views[] = {View(Vec3(0.f), 0.f, 100.f),
                             View(Vec3(50.f, 2.f, -80.f), 135.f, 1000.f),
                             View(Vec3(-300.f, 0.f, 0.f), 270.f, 50.f)};
    for (const Frustum& v : views)
        ExpectSameAsEveryBox(v, "after adding");

    std::uniform_int_distribution<size_t> pick(0, boxes.size() - 1);
    std::uniform_real_distribution<float> step(-3.f, 3.f);
    for (int round = 0; round < 2000; ++round) {
        const size_t i = pick(rng);
        if (leaves[i] == BoundsTree::kNone) continue;
        if (round % 5 == 0) {
            tree.Remove(leaves[i]);
            leaves[i] = BoundsTree::kNone;
            continue;
        }
        const Vec3 by =
            round % 7 == 0 ? Vec3(step(rng) * 30.f) : Vec3(step(rng), 0.f, step(rng)) * 0.1f;
        boxes[i] = Box(boxes[i].center() + by, boxes[i].extents());
        tree.Move(leaves[i], boxes[i]);
        if (round % 100 == 0) tree.Flush();
    }
    for (const Frustum& v : views)
        ExpectSameAsEveryBox(v, "after moves and removals");
    tree.Flush(true);
    EXPECT_EQ(tree.loose(), 0u);
    for (const Frustum& v : views)
        ExpectSameAsEveryBox(v, "built again");
    size_t live = 0;
    for (int32_t l : leaves)
        live += l != BoundsTree::kNone;
    EXPECT_EQ(tree.size(), live);
}

TEST_F(BoundsTreeTest, ARowStaysShallowAndWhatKeepsMovingStaysApart) {
    // Level files list objects along rows: the tree splits them evenly all the same.
    for (int i = 0; i < 8192; ++i) {
        boxes.push_back(Box(Vec3(float(i) * 2.f, 0.f, 0.f), Vec3(0.5f)));
        leaves.push_back(tree.Insert(boxes.back(), ItemOf(boxes.size() - 1)));
    }
    tree.Flush();
    EXPECT_LE(tree.height(), 12);  // 8192 in leaves of 4 to 8
    // A hundred that move every frame leave their leaves once and stay loose, costing no
    // rebuild however long they go on.
    for (int frame = 1; frame <= 50; ++frame) {
        for (size_t i = 0; i < 100; ++i) {
            boxes[i * 80] = Box(Vec3(float(i * 80) * 2.f, float(frame), 0.f), Vec3(0.5f));
            tree.Move(leaves[i * 80], boxes[i * 80]);
        }
        tree.Flush();
        EXPECT_EQ(tree.loose(), 100u);
    }
    ExpectSameAsEveryBox(View(Vec3(100.f, 20.f, -50.f), 0.f, 500.f), "movers");
}

TEST_F(BoundsTreeTest, WalkSkipsTheBranchesItTurnsAway) {
    for (int i = 0; i < 1000; ++i)
        tree.Insert(Box(Vec3(float(i), 0.f, 0.f), Vec3(0.25f)), ItemOf(size_t(i)));
    tree.Flush();
    tree.Insert(Box(Vec3(-5.f, 0.f, 0.f), Vec3(0.25f)), ItemOf(1000));  // loose
    // The boxes left of x = 9.5, looking only into branches that reach there.
    std::vector<int32_t> seen;
    tree.Walk([](Vec3 lo, Vec3) { return lo.x < 9.5f; }, [&](int32_t id) { seen.push_back(id); });
    ASSERT_EQ(seen.size(), 11u);
    for (int32_t id : seen)
        EXPECT_LT(tree.box(id).min.x, 9.5f);
}

}  // namespace
}  // namespace waymark::test
