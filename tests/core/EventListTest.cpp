#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "support/WorldFixture.h"
#include "waymark/events/EventList.h"

namespace waymark::test {
namespace {

std::vector<std::string> gCalls;

// A target whose operations do what makes raising hard: raise lists, add listeners, destroy.
class TestTarget : public Component {
public:
    void Mark() { gCalls.push_back(object().name() + ".Mark"); }
    void SetValue(int32_t v) {
        gCalls.push_back(object().name() + ".SetValue " + std::to_string(v));
    }
    void RaiseOther() {
        gCalls.push_back(object().name() + ".RaiseOther");
        other.Raise();
    }
    void AddListenerToOwn() {
        gCalls.push_back(object().name() + ".AddListener");
        own->AddListener([] { gCalls.push_back("late listener"); });
    }
    void DestroyTarget(SceneObject* o) {
        gCalls.push_back(object().name() + ".Destroy");
        if (o) world().Destroy(*o);  // the argument reads empty once its object is gone
    }
    void RaiseOwn() {
        gCalls.push_back(object().name() + ".RaiseOwn");
        if (gCalls.size() > 100000) return;  // a runaway cascade fails the test, not hangs it
        own->Raise();
    }
    // Grows the list being raised, then reads its own argument.
    void AddToOwnAndEcho(const std::string& text) {
        const OperationInfo* mark = type().FindOperation("Mark", ArgKind::None);
        for (int i = 0; i < 40; ++i)
            own->AddEntry(*this, *mark);
        gCalls.push_back(object().name() + ".Echo " + text);
    }
    // Raises its own list from a routine, which swallows what a listener throws.
    Routine RaiseOwnInRoutine() {
        own->Raise();
        co_return;
    }
    EventList other;
    EventList* own = nullptr;
};

WAYMARK_COMPONENT(TestTarget, "TestTarget") {
    type.Field<&TestTarget::other>("other");
    type.Operation<&TestTarget::Mark>("Mark");
    type.Operation<&TestTarget::SetValue>("SetValue");
    type.Operation<&TestTarget::RaiseOther>("RaiseOther");
    type.Operation<&TestTarget::AddListenerToOwn>("AddListenerToOwn");
    type.Operation<&TestTarget::DestroyTarget>("DestroyTarget");
    type.Operation<&TestTarget::RaiseOwn>("RaiseOwn");
    type.Operation<&TestTarget::AddToOwnAndEcho>("AddToOwnAndEcho");
}

class EventListTest : public WorldFixture {
protected:
    EventListTest() { gCalls.clear(); }
    TestTarget& Target(const char* name) {
        auto& t = Create(name).AddComponent<TestTarget>();
        t.own = &list;
        return t;
    }
    void Add(TestTarget& t, const char* op, Arg arg = {}) {
        const OperationInfo* info = t.type().FindOperation(op, arg.kind);
        ASSERT_NE(info, nullptr) << op;
        list.AddEntry(t, *info, std::move(arg));
    }
    EventList list;
};

TEST_F(EventListTest, EntriesRunInOrderWithTheirArgument) {
    auto& a = Target("A");
    auto& b = Target("B");
    Add(a, "Mark");
    Add(b, "SetValue", Arg::Int(7));
    Add(a, "SetValue", Arg::Int(-1));
    list.AddListener([] { gCalls.push_back("listener"); });
    list.Raise();
    EXPECT_EQ(gCalls,
              (std::vector<std::string>{"A.Mark", "B.SetValue 7", "A.SetValue -1", "listener"}));
    EventList empty;
    empty.Raise();  // nothing happens, nothing logged
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(EventListTest, AnEntryMayRaiseListsAddListenersAndDestroyTargets) {
    auto& a = Target("A");
    auto& b = Target("B");
    auto& c = Target("C");
    const OperationInfo* mark = c.type().FindOperation("Mark", ArgKind::None);
    a.other.AddEntry(c, *mark);
    Add(a, "RaiseOther");                                  // nested raise of another list
    Add(b, "AddListenerToOwn");                            // adds to the list being raised
    Add(b, "DestroyTarget", Arg::ObjectRef(&c.object()));  // destroys a later entry's target
    Add(c, "Mark");                                        // still there until the frame ends
    list.Raise();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"A.RaiseOther", "C.Mark", "B.AddListener",
                                                "B.Destroy", "C.Mark"}));
    Step();  // C is gone now
    gCalls.clear();
    list.Raise();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"A.RaiseOther", "B.AddListener", "B.Destroy",
                                                "late listener"}));
    // C's entries are reported and skipped, the rest goes on.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is destroyed"));
}

TEST_F(EventListTest, AnEntryThatGrowsTheListBeingRaisedStillReadsItsArgument) {
    auto& a = Target("A");
    const std::string text = "an argument too long for the string's own small buffer";
    Add(a, "AddToOwnAndEcho", Arg::String(text));
    list.Raise();
    EXPECT_EQ(gCalls, std::vector<std::string>{"A.Echo " + text});
    EXPECT_EQ(list.entries().size(), 41u) << "entries added meanwhile join at the end";
    gCalls.clear();
    list.Raise();
    std::vector<std::string> expected{"A.Echo " + text};
    expected.insert(expected.end(), 40, "A.Mark");
    EXPECT_EQ(gCalls, expected);
}

TEST_F(EventListTest, DestroyingTheRaiserDuringTheRaiseIsSafe) {
    auto& a = Target("A");
    Add(a, "DestroyTarget", Arg::ObjectRef(&a.object()));
    Add(a, "Mark");
    a.other = list;  // the raiser's own list destroys the raiser
    gCalls.clear();
    a.other.Raise();
    Step();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"A.Destroy", "A.Mark"}));
}

TEST_F(EventListTest, ListenersRemovedDuringARaiseAreSkippedAndRunawayRecursionStops) {
    ListenerId second;
    list.AddListener([&] {
        gCalls.push_back("first");
        list.RemoveListener(second);
    });
    second = list.AddListener([] { gCalls.push_back("second"); });
    list.Raise();
    EXPECT_EQ(gCalls, std::vector<std::string>{"first"});
    EXPECT_EQ(list.listenerCount(), 1u);

    auto& a = Target("A");
    EventList loop;
    a.own = &loop;
    loop.AddEntry(a, *a.type().FindOperation("RaiseOwn", ArgKind::None));
    gCalls.clear();
    loop.Raise();
    EXPECT_EQ(gCalls.size(), static_cast<size_t>(EventList::kMaxDepth));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "raised more than"));
}

TEST_F(EventListTest, RunawayRecursionThatBranchesStopsTheWholeCascadeOnce) {
    // Two entries that each raise their own list: within the depth limit that is 2^64 calls.
    auto& a = Target("A");
    EventList loop;
    a.own = &loop;
    const OperationInfo* raiseOwn = a.type().FindOperation("RaiseOwn", ArgKind::None);
    loop.AddEntry(a, *raiseOwn);
    loop.AddEntry(a, *raiseOwn);
    bool listenerRan = false;
    loop.AddListener([&] { listenerRan = true; });
    loop.Raise();
    EXPECT_EQ(gCalls.size(), static_cast<size_t>(EventList::kMaxDepth));
    EXPECT_FALSE(listenerRan) << "the cascade stopped before any raise reached its listeners";
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    // The next raise starts afresh.
    gCalls.clear();
    loop.Raise();
    EXPECT_EQ(gCalls.size(), static_cast<size_t>(EventList::kMaxDepth));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(EventListTest, AnEntryWhoseReferenceIsPointedElsewhereCallsItsNewTarget) {
    // As a copy's list is pointed at the copy's objects once it has been raised as the original.
    auto& a = Target("A");
    auto& b = Target("B");
    Add(a, "Mark");
    list.Raise();
    list.entries()[0].target = Ref<Component>(&b);
    list.Raise();
    world->Destroy(b.object());
    Step();
    list.Raise();  // reported and skipped
    EXPECT_EQ(gCalls, (std::vector<std::string>{"A.Mark", "B.Mark"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is destroyed; skipped"));
}

TEST_F(EventListTest, EachWorldRaisesOnItsOwnStack) {
    auto& a = Target("A");
    Add(a, "Mark");
    list.Raise();
    // Worlds made one after another (each may take the place in memory of the one before) and
    // a runaway cascade in each: every one stops at the full depth, on a stack of its own.
    for (int round = 0; round < 3; ++round) {
        auto other = std::make_unique<World>();
        other->CreateScene("Other");
        auto& t = other->CreateObject("T").AddComponent<TestTarget>();
        EventList loop;
        t.own = &loop;
        loop.AddEntry(t, *t.type().FindOperation("RaiseOwn", ArgKind::None));
        gCalls.clear();
        loop.Raise();
        EXPECT_EQ(gCalls.size(), static_cast<size_t>(EventList::kMaxDepth)) << round;
        other.reset();
    }
    world->MakeCurrent();
    gCalls.clear();
    list.Raise();
    EXPECT_EQ(gCalls, std::vector<std::string>{"A.Mark"});
}

TEST_F(EventListTest, ListenersChangingTheListWhileItIsRaisedAreCalledInPlace) {
    // Captures too large for std::function's own buffer: a listener that removes itself must
    // still read them afterwards (the sanitizer build catches a listener freed under itself).
    const std::string tag = "a capture too long for the small buffer of a std::function";
    ListenerId self, later, nested;
    bool nestedDone = false;
    self = list.AddListener([&, tag] {
        list.RemoveListener(self);
        list.RemoveListener(later);
        list.AddListener([] { gCalls.push_back("added meanwhile"); });
        gCalls.push_back("self " + std::to_string(tag.size()));
    });
    nested = list.AddListener([&] {
        gCalls.push_back("nested");
        if (!nestedDone) {
            nestedDone = true;
            list.Raise();  // the inner raise sees the removals, not the addition
        }
        list.RemoveListener(nested);
    });
    later = list.AddListener([] { gCalls.push_back("later"); });
    list.Raise();
    EXPECT_EQ(gCalls,
              (std::vector<std::string>{"self " + std::to_string(tag.size()), "nested", "nested"}));
    EXPECT_EQ(list.listenerCount(), 1u) << "only the listener added meanwhile is left";
    gCalls.clear();
    list.Raise();
    EXPECT_EQ(gCalls, std::vector<std::string>{"added meanwhile"});

    // Removing every listener while raised skips the rest, those just added included.
    EventList all;
    all.AddListener([&] {
        all.AddListener([] { gCalls.push_back("too late"); });
        all.RemoveAllListeners();
        gCalls.push_back("first");
    });
    all.AddListener([] { gCalls.push_back("second"); });
    gCalls.clear();
    all.Raise();
    all.Raise();
    EXPECT_EQ(gCalls, std::vector<std::string>{"first"});
    EXPECT_EQ(all.listenerCount(), 0u);
    EXPECT_TRUE(all.empty());
}

TEST_F(EventListTest, AListenerThatThrowsLeavesTheListRaisableAgain) {
    auto& a = Target("A");
    bool thrown = false;
    list.AddListener([&] {
        if (!std::exchange(thrown, true)) throw std::runtime_error("listener failed");
    });
    a.StartRoutine(a.RaiseOwnInRoutine());
    ASSERT_TRUE(thrown);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "A routine ended with an exception"));
    // A list still marked as raising would hold these back for good.
    list.AddListener([] { gCalls.push_back("added after"); });
    Add(a, "Mark");
    list.Raise();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"A.Mark", "added after"}));
    EXPECT_EQ(list.listenerCount(), 2u);
}

TEST_F(EventListTest, ListsOfAComponentAreNamedAfterItsObjectTypeAndField) {
    EXPECT_EQ(Target("Door").other.name(), "Door.TestTarget.other");
}

TEST_F(EventListTest, TraceNamesEveryRaiseAndCall) {
    auto& a = Target("A");
    Add(a, "SetValue", Arg::Int(3));
    list.SetName("Relay.FunctionEvent.OnEvent");
    Log::SetTraceEnabled(true);
    list.Raise();
    Log::SetTraceEnabled(false);
    EXPECT_EQ(log.Texts(LogLevel::Trace),
              (std::vector<std::string>{"raise Relay.FunctionEvent.OnEvent",
                                        "call A.TestTarget.SetValue 3"}));
}

}  // namespace
}  // namespace waymark::test
