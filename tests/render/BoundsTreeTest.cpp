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
    // A load's worth in one go (built top down), then one by one, then moves and removals.
    for (int i = 0; i < 3000; ++i) {
        boxes.push_back(RandomBox());
        leaves.push_back(tree.Insert(boxes.back(), ItemOf(boxes.size() - 1), 0.f, true));
    }
    tree.Flush();
    for (int i = 0; i < 500; ++i) {
        boxes.push_back(RandomBox());
        leaves.push_back(tree.Insert(boxes.back(), ItemOf(boxes.size() - 1), 0.5f));
    }
    const Frustum views[] = {View(Vec3(0.f), 0.f, 100.f),
                             View(Vec3(50.f, 2.f, -80.f), 135.f, 1000.f),
                             View(Vec3(-300.f, 0.f, 0.f), 270.f, 50.f)};
    for (const Frustum& v : views)
        ExpectSameAsEveryBox(v, "after inserting");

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
        // Small steps stay inside the looser box; some jumps leave it.
        const Vec3 by = round % 7 == 0 ? Vec3(step(rng) * 30.f) : Vec3(step(rng), 0.f, step(rng));
        boxes[i] = Box(boxes[i].center() + by, boxes[i].extents());
        tree.Move(leaves[i], boxes[i], 1.f);
    }
    for (const Frustum& v : views)
        ExpectSameAsEveryBox(v, "after moves and removals");
    size_t live = 0;
    for (int32_t l : leaves)
        live += l != BoundsTree::kNone;
    EXPECT_EQ(tree.size(), live);
}

TEST_F(BoundsTreeTest, ARowInFileOrderKeepsTheTreeShallow) {
    // Level files list objects along rows: inserted in that order one by one, an unbalanced
    // tree would grow as deep as the row is long.
    for (int i = 0; i < 4096; ++i)
        tree.Insert(Box(Vec3(float(i) * 2.f, 0.f, 0.f), Vec3(0.5f)), ItemOf(size_t(i)), 0.f);
    EXPECT_LE(tree.height(), 2 * 12 + 2);
    for (int i = 0; i < 4096; ++i)
        tree.Insert(Box(Vec3(float(i) * 2.f, 5.f, 0.f), Vec3(0.5f)), ItemOf(size_t(i)), 0.f, true);
    tree.Flush();
    EXPECT_LE(tree.height(), 2 * 13 + 2);
    EXPECT_EQ(tree.size(), 8192u);
}

TEST_F(BoundsTreeTest, WalkSkipsTheBranchesItTurnsAway) {
    for (int i = 0; i < 1000; ++i)
        tree.Insert(Box(Vec3(float(i), 0.f, 0.f), Vec3(0.25f)), ItemOf(size_t(i)), 0.f, i % 2 == 0);
    tree.Flush();
    // The leftmost box, looking only into branches that reach left of x = 10.
    std::vector<int32_t> seen;
    tree.Walk([](Vec3 lo, Vec3) { return lo.x < 9.5f; },
              [&](int32_t leaf) { seen.push_back(leaf); });
    ASSERT_EQ(seen.size(), 10u);
    for (int32_t leaf : seen)
        EXPECT_LT(tree.box(leaf).min.x, 9.5f);
}

}  // namespace
}  // namespace waymark::test
