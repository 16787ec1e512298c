/*
 * Checks that each world keeps its own handle table and its own shared texts, although several
 * worlds can be alive at once and only one is current. Objects are made in worlds side by side or
 * one after another, and references to them are then read while another world is current or after
 * their own has ended. The tests build bare worlds without the fixture, because the moment a world
 * begins or ends is part of what they check.
 */
#include <gtest/gtest.h>

#include <vector>

#include "waymark/core/Component.h"
#include "waymark/core/Ref.h"
#include "waymark/core/SceneObject.h"
#include "waymark/core/SharedText.h"
#include "waymark/core/World.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark::test {
namespace {

class HandleMarker : public Component {};
WAYMARK_COMPONENT(HandleMarker, "TestHandleMarker") {}

// Masks the handle's index down to the slot, dropping the bits outside the mask, so that objects
// of different worlds can be compared by position.
uint32_t Slot(const Object& o) {
    return o.handle().index & HandleTable::kSlotMask;
}

// The slots the first objects of a world take, made alone.
std::vector<uint32_t> SlotsAlone(int count) {
    // This world ends on return and only the slot numbers outlive it, so they can serve as the
    // pattern that each later world must repeat.
    World w;
    std::vector<uint32_t> out;
    for (int i = 0; i < count; ++i)
        out.push_back(Slot(w.CreateObject("O")));
    return out;
}

TEST(HandleTableTest, TwoWorldsKeepTheirHandlesApartAndStartAsAFreshTableDoes) {
    const std::vector<uint32_t> alone = SlotsAlone(3);
    World a;
    World b;
    std::vector<Ref<SceneObject>> inA, inB;
    std::vector<uint32_t> slotsA, slotsB;
    for (int i = 0; i < 3; ++i) {
        SceneObject& oa = a.CreateObject("A");
        SceneObject& ob = b.CreateObject("B");
        inA.emplace_back(&oa);
        inB.emplace_back(&ob);
        slotsA.push_back(Slot(oa));
        slotsB.push_back(Slot(ob));
    }
    EXPECT_EQ(slotsA, alone);
    EXPECT_EQ(slotsB, alone) << "a world's handles do not depend on the other world";
    EXPECT_EQ(a.handles().LiveCount(), 3u);
    EXPECT_EQ(b.handles().LiveCount(), 3u);

    // b runs now; a's references still resolve to a's objects, and a component added to one
    // of a's objects takes its handle in a.
    ASSERT_EQ(World::Current(), &b);
    EXPECT_EQ(inA[1]->name(), "A");
    Ref<HandleMarker> marker(&inA[0]->AddComponent<HandleMarker>());
    EXPECT_EQ(a.handles().LiveCount(), 4u);
    EXPECT_EQ(b.handles().LiveCount(), 3u);
    EXPECT_TRUE(marker);
    a.Destroy(*inA[0]);
    // Destroy takes effect at the end of this step and takes the marker along with its object. b's
    // first object has the same slot number, so its still resolving shows that only a's table was
    // touched.
    a.Step(1.f / 60.f);
    EXPECT_FALSE(marker);
    EXPECT_FALSE(inA[0]);
    EXPECT_EQ(inB[0]->name(), "B");
}

TEST(HandleTableTest, ReferencesIntoAnEndedWorldStayEmptyWhenItsTableIsReused) {
    std::vector<Ref<SceneObject>> stale;
    for (int run = 0; run < 3; ++run) {
        World w;
        // By the third run 8 references from two ended worlds are tested, before the new world has
        // made an object of its own.
        for (const Ref<SceneObject>& r : stale)
            EXPECT_FALSE(r) << "run " << run;
        for (int i = 0; i < 4; ++i)
            stale.emplace_back(&w.CreateObject("O"));
        EXPECT_EQ(w.handles().LiveCount(), 4u);
    }
    for (const Ref<SceneObject>& r : stale)
        EXPECT_FALSE(r);
    // Empty because the target is gone is not the same as never set, and a reference keeps that
    // difference.
    EXPECT_FALSE(stale.front().IsUnset());
}

TEST(HandleTableTest, EachApplicationContextSharesItsOwnTexts) {
    std::vector<SharedText> kept;
    {
        World a;
        const size_t before = SharedText::LiveCount();
        kept.emplace_back("Gate.Relay.OnEvent");
        SharedText same("Gate.Relay.OnEvent");
        // Equal addresses mean that both hold one stored string, which is why a's count ends only
        // one higher despite two holders.
        EXPECT_EQ(&same.str(), &kept.back().str());
        World b;  // runs now, with a context of its own
        const size_t beforeB = SharedText::LiveCount();
        SharedText other("Gate.Relay.OnEvent");
        EXPECT_NE(&other.str(), &kept.back().str()) << "b does not see a's texts";
        EXPECT_EQ(SharedText::LiveCount(), beforeB + 1);
        // LiveCount counts for the current world, so a has to be made current again before its own
        // count can be read.
        a.MakeCurrent();
        EXPECT_EQ(SharedText::LiveCount(), before + 1);
    }
    // Its context is gone; the text stays with its holder.
    EXPECT_EQ(kept.back().str(), "Gate.Relay.OnEvent");
    SharedText copy = kept.back();
    kept.clear();
    EXPECT_EQ(copy.str(), "Gate.Relay.OnEvent");
}

}  // namespace
}  // namespace waymark::test
