/*
 * Checks two compact containers against what std::vector would do in the places where their
 * storage handling can show: growing, erasing, copying, moving and emptying. The tests need no
 * world and share nothing. The first one carries a single sequence of elements through all its
 * steps, so a push or erase changed early on shifts the counts and letters expected after it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "waymark/core/CompactVector.h"
#include "waymark/core/LazyList.h"

namespace waymark::test {
namespace {

TEST(CompactVectorTest, GrowsErasesAndCopiesLikeAVector) {
    CompactVector<std::string> v;
    EXPECT_TRUE(v.empty());
    for (int i = 0; i < 5; ++i)
        v.push_back(std::string(20, static_cast<char>('a' + i)));  // long: held on the heap
    // An element of the vector itself, pushed while the vector must grow.
    ASSERT_EQ(v.size(), v.capacity() - 3);
    // With 5 elements the capacity is 8 here, so these three pushes fill it without growing.
    // Pushing v[3] then has to grow while its argument lies in the old storage: it must be read
    // before that storage goes, or v[8] would not be the d's.
    v.push_back(v[0]);
    v.push_back(v[1]);
    v.push_back(v[2]);
    ASSERT_EQ(v.size(), v.capacity());
    v.push_back(v[3]);
    ASSERT_EQ(v.size(), 9u);
    EXPECT_EQ(v[8], std::string(20, 'd'));

    CompactVector<std::string> copy = v;
    v.erase(v.begin() + 1);
    EXPECT_EQ(v.size(), 8u);
    EXPECT_EQ(v[1], std::string(20, 'c')) << "the rest keep their order";
    // The letters are now a c d e a b c d; losing both a's leaves 6, losing both c's leaves d e b
    // d.
    EXPECT_EQ(erase(v, std::string(20, 'a')), 2u);
    EXPECT_EQ(erase_if(v, [](const std::string& s) { return s[0] == 'c'; }), 2u);
    EXPECT_EQ(v.size(), 4u);
    EXPECT_EQ(copy.size(), 9u) << "a copy is its own";
    EXPECT_EQ(copy[1], std::string(20, 'b'));

    CompactVector<std::string> moved = std::move(copy);
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(moved.size(), 9u);
    moved.clear();
    moved.shrink_to_fit();
    EXPECT_EQ(moved.capacity(), 0u);
}

TEST(CompactVectorTest, HoldsMoveOnlyElements) {
    CompactVector<std::unique_ptr<int>> v;
    for (int i = 0; i < 3; ++i)
        v.push_back(std::make_unique<int>(i));
    // Closing the gap has to move the later elements down, since a unique_ptr cannot be copied.
    v.erase(v.begin());
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(*v[0], 1);
    v.pop_back();
    EXPECT_EQ(*v.back(), 1);
}

TEST(LazyListTest, EmptiesDropTheirStorageAndCopiesAreTheirOwn) {
    LazyList<int> a;
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a.begin(), a.end());
    a = {1, 2, 3};
    LazyList<int> b = a;
    b[0] = 9;
    EXPECT_EQ(a.get(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(b.get(), (std::vector<int>{9, 2, 3}));
    a.resize(0);
    EXPECT_TRUE(a.empty());
    b = a;
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(a, b);
    b.assign(2, 5);
    int sum = 0;
    for (int x : b)
        sum += x;
    EXPECT_EQ(sum, 10);
}

}  // namespace
}  // namespace waymark::test
