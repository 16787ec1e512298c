/*
 * Checks what Instantiate carries into a copy of an object and its children. A holder component is
 * filled with plain values, references and event entries, some leading inside the copied hierarchy
 * and some outside it; the copy is then compared with the original field by field. References that
 * lead inside must land on the matching copied object, the others must stay as they were, and the
 * original must not change. The event lists are checked the same way, through their entries and
 * once by raising one.
 */
#include <gtest/gtest.h>

#include "support/WorldFixture.h"
#include "waymark/core/Asset.h"
#include "waymark/events/EventList.h"

namespace waymark::test {
namespace {

// Used as a vector element, so re-pointing its target means walking through the vector and into
// each registered struct, not just over the component's own fields.
struct TestSlot {
    int32_t number = 0;
    Ref<SceneObject> target;
};

// Holds one reference of each kind, to see which ones a copy re-points.
class TestHolder : public Component {
public:
    void Poke() { ++pokes; }
    void Take(int32_t n) { taken = n; }
    void Point(SceneObject* o) { pointed = o; }
    int32_t count = 1;
    Ref<SceneObject> inside, outside;
    Ref<TestHolder> peer;
    std::vector<TestSlot> slots;
    EventList onPoke;
    int pokes = 0;  // not registered: private state starts fresh in the copy
    int32_t taken = 0;
    SceneObject* pointed = nullptr;
    int awakes = 0;
    void Awake() override { ++awakes; }
};

WAYMARK_STRUCT(TestSlot, "TestSlot") {
    type.Field<&TestSlot::number>("number");
    type.Field<&TestSlot::target>("target");
}

// The fields listed here are the ones the copy takes over. pokes, taken, pointed and awakes are
// left out and so begin at their initial values in the copy, which lets the tests count calls made
// on the copy alone.
WAYMARK_COMPONENT(TestHolder, "TestHolder") {
    type.Field<&TestHolder::count>("count");
    type.Field<&TestHolder::inside>("inside");
    type.Field<&TestHolder::outside>("outside");
    type.Field<&TestHolder::peer>("peer");
    type.Field<&TestHolder::slots>("slots");
    type.Field<&TestHolder::onPoke>("onPoke");
    type.Operation<&TestHolder::Poke>("Poke");
    type.Operation<&TestHolder::Take>("Take");
    type.Operation<&TestHolder::Point>("Point");
}

using InstantiateTest = WorldFixture;

TEST_F(InstantiateTest, CopiesHierarchyFieldsAndRepointsInnerReferences) {
    SceneObject& outside = Create("Outside");
    SceneObject& root = Create("Crate");
    root.SetTag("Tool");
    root.SetLayer(3);
    SceneObject& lid = Create("Lid", &root);
    lid.transform().SetLocalPosition({0, 1, 0});
    // The lid is inactive before it gets its component, so neither the original's holder nor the
    // copy's awakes during the test.
    lid.SetActive(false);
    auto& holder = root.AddComponent<TestHolder>();
    auto& lidHolder = lid.AddComponent<TestHolder>();
    holder.count = 5;
    holder.inside = Ref<SceneObject>(lid);
    holder.outside = Ref<SceneObject>(outside);
    holder.peer = Ref<TestHolder>(lidHolder);
    // One slot leads inside and one outside, so a copy that re-pointed every element, or none,
    // would fail one of the two target checks below.
    holder.slots = {{1, Ref<SceneObject>(lid)}, {2, Ref<SceneObject>(outside)}};
    holder.onPoke.AddEntry(lidHolder, *lidHolder.type().FindOperation("Poke", ArgKind::None));
    // Set to a value that would show in the copy if unregistered members were carried over.
    holder.pokes = 9;

    // The position given is the root's; the lid keeps its local offset (0, 1, 0) and so ends up at
    // (10, 1, 0).
    SceneObject& copy = world->Instantiate(root, Vec3(10, 0, 0), math::Identity());
    auto* c = copy.GetComponent<TestHolder>();
    ASSERT_NE(c, nullptr);
    SceneObject* copyLid = &copy.transform().GetChild(0)->object();
    EXPECT_EQ(copy.tag(), "Tool");
    EXPECT_EQ(copy.layer(), 3);
    EXPECT_FALSE(copyLid->activeSelf());
    EXPECT_TRUE(math::Approx(copyLid->transform().position(), {10, 1, 0}));
    EXPECT_EQ(c->count, 5);
    EXPECT_EQ(c->pokes, 0);
    EXPECT_EQ(c->awakes, 1);
    EXPECT_EQ(c->inside.Get(), copyLid);
    EXPECT_EQ(c->outside.Get(), &outside) << "references leading out of the copy stay";
    EXPECT_EQ(c->peer.Get(), copyLid->GetComponent<TestHolder>());
    ASSERT_EQ(c->slots.size(), 2u);
    EXPECT_EQ(c->slots[0].target.Get(), copyLid);
    EXPECT_EQ(c->slots[1].target.Get(), &outside);
    EXPECT_EQ(c->slots[1].number, 2);

    // The raise reaches the copied lid even though it is inactive: pokes goes from 0 to 1 there
    // and stays 0 on the original.
    c->onPoke.Raise();
    EXPECT_EQ(copyLid->GetComponent<TestHolder>()->pokes, 1) << "the copy's list calls the copy";
    EXPECT_EQ(lidHolder.pokes, 0);
    EXPECT_EQ(copyLid->GetComponent<TestHolder>()->awakes, 0) << "inactive: not awoken yet";
}

// Each entry keeps only the argument its kind names: a copy re-points an object argument that
// leads inside, and carries the others (and an entry calling a kept object) as they are.
TEST_F(InstantiateTest, CopiedListsKeepEachEntrysArgumentAndKeptTarget) {
    SceneObject& root = Create("Lever");
    SceneObject& knob = Create("Knob", &root);
    auto& holder = root.AddComponent<TestHolder>();
    const TypeInfo& type = holder.type();
    // Operations are looked up by name and argument kind together, so the kind asked for has to
    // match the Arg passed with the entry.
    holder.onPoke.AddEntry(holder, *type.FindOperation("Take", ArgKind::Int), Arg::Int(-7));
    holder.onPoke.AddEntry(holder, *type.FindOperation("Point", ArgKind::Object),
                           Arg::ObjectRef(&knob));
    // A kept entry names its target by a path instead of a reference, so there is nothing in it to
    // re-point.
    holder.onPoke.AddKeptEntry(*world, "Manager", type, *type.FindOperation("Poke", ArgKind::None));
    Asset clip;
    EventEntry withAsset;  // an asset argument, whose pointer must not be read as an object
    withAsset.arg = Arg::AssetRef(ArgKind::SoundClip, &clip);
    // Pushed straight into the entries with no target or operation, since only the copying of its
    // argument is of interest; the list is never raised here.
    holder.onPoke.entries().push_back(withAsset);

    SceneObject& copy = world->Instantiate(root);
    const auto& entries = copy.GetComponent<TestHolder>()->onPoke.entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].arg.i, -7);
    EXPECT_EQ(entries[1].arg.object.Get(), &copy.transform().GetChild(0)->object());
    ASSERT_TRUE(entries[2].kept);
    EXPECT_EQ(entries[2].kept->path, "Manager");
    // The path is equal but the record is a separate one, so the two lists do not share it.
    EXPECT_NE(entries[2].kept.get(), holder.onPoke.entries()[2].kept.get());
    EXPECT_EQ(entries[3].arg.asset, &clip);
    // Re-pointing must write to the copy's entries alone; the original still leads to its own
    // knob.
    EXPECT_EQ(holder.onPoke.entries()[1].arg.object.Get(), &knob);
}

}  // namespace
}  // namespace waymark::test
