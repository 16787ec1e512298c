/*
 * Checks that equal texts are pooled and counted by holder, using LiveCount relative to its
 * starting value because other texts may be alive in the process.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "waymark/core/SharedText.h"

namespace waymark {

TEST(SharedTextTest, EqualTextsShareOneCopyThatGoesWithItsLastHolder) {
    const size_t before = SharedText::LiveCount();
    {
        std::vector<SharedText> holders;
        for (int i = 0; i < 100; ++i)
            holders.emplace_back(i % 2 ? "Door.Relay.OnEvent" : "Lamp.Relay.OnEvent");
        EXPECT_EQ(SharedText::LiveCount(), before + 2);
        // Indices 1 and 3 are both odd, so both hold Door's text; comparing addresses proves
        // sharing, not just equality.
        EXPECT_EQ(&holders[1].str(), &holders[3].str());
        EXPECT_EQ(holders[0].str(), "Lamp.Relay.OnEvent");

        SharedText copy = holders[1];
        SharedText moved = std::move(holders[3]);
        EXPECT_TRUE(holders[3].empty());
        holders.clear();
        EXPECT_EQ(SharedText::LiveCount(), before + 1) << "the copies still hold Door's text";
        EXPECT_EQ(moved.str(), "Door.Relay.OnEvent");

        SharedText& same = copy;
        copy = same;  // assigning a text to itself keeps it
        moved = SharedText();
        EXPECT_EQ(copy.str(), "Door.Relay.OnEvent");
        // By now copy is the only holder, so the assignment must take the new hold before the old
        // one could free the text.
        copy = SharedText("Door.Relay.OnEvent");
        EXPECT_EQ(SharedText::LiveCount(), before + 1);
    }
    EXPECT_EQ(SharedText::LiveCount(), before);
    EXPECT_TRUE(SharedText("").empty());
    EXPECT_EQ(SharedText().str(), "");
}

}  // namespace waymark
