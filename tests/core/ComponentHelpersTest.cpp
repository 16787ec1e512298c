// The helpers every component leans on: the configuration error line, the first-registered
// manager reference and the scene-wide partner lookup.

#include <gtest/gtest.h>

#include "support/WorldFixture.h"
#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/ComponentInterface.h"

namespace waymark::test {
namespace {

// Tries in its Awake to become the one registered manager and keeps the outcome in won. The slot
// is static, so it outlasts each test's world; a test that expects its first manager to win
// depends on the slot reading empty once an earlier winner is gone.
class HelperManager : public Component {
public:
    static inline FirstRegistered<HelperManager> registered;
    void Awake() override { won = registered.Register(*this); }
    bool won = false;
};
WAYMARK_COMPONENT(HelperManager, "HelperManager") {}

class HelperUser : public Component {
public:
    // The lookup waits for Start, when the managers of the same frame have already awoken. It runs
    // once, so a manager that appears later is not picked up, and the string is what an error line
    // names as the field.
    void Start() override { partner = FindPartner<HelperManager>(*this, "manager"); }
    HelperManager* partner = nullptr;
};
WAYMARK_COMPONENT(HelperUser, "HelperUser") {}

// A module interface and a component implementing it behind another base.
class TestPing {
public:
    virtual ~TestPing() = default;
    virtual void Ping() = 0;
};
// TestPing is the second base, so its part of the object need not begin where the Component part
// does. Turning a Component into a TestPing therefore takes an offset, which is what the interface
// table has to supply.
class TestPinged : public Component, public TestPing {
public:
    void Ping() override { ++pings; }
    int pings = 0;
};
WAYMARK_COMPONENT(TestPinged, "TestPinged") {}
WAYMARK_COMPONENT_INTERFACE(TestPing);

using ComponentHelpersTest = WorldFixture;

TEST_F(ComponentHelpersTest, ModuleInterfacesAreFoundPerClass) {
    // Known from registration, before any instance is asked.
    const uint32_t id = ComponentInterfaceId<TestPing>();
    // The table is indexed by interface id and has two special values, absent and unknown. A class
    // without the interface must already read absent, while an implementing class must read
    // neither, which leaves a real offset.
    EXPECT_EQ(TypeOf<HelperUser>().interfaceOffsets_[id], TypeInfo::kInterfaceAbsent);
    EXPECT_NE(TypeOf<TestPinged>().interfaceOffsets_[id], TypeInfo::kInterfaceUnknown);
    EXPECT_NE(TypeOf<TestPinged>().interfaceOffsets_[id], TypeInfo::kInterfaceAbsent);
    auto& o = Create("O");
    auto& plain = o.AddComponent<HelperUser>();
    auto& a = o.AddComponent<TestPinged>();
    auto& b = Create("P").AddComponent<TestPinged>();
    EXPECT_EQ(As<TestPing>(plain), nullptr);
    for (Component* c : {static_cast<Component*>(&a), static_cast<Component*>(&b)}) {
        TestPing* p = As<TestPing>(*c);
        ASSERT_NE(p, nullptr);
        // Casting down to TestPinged and up to TestPing lets the compiler work out the address,
        // which As must match exactly; a pointer that is merely not null could still be off by the
        // offset.
        EXPECT_EQ(p, static_cast<TestPing*>(static_cast<TestPinged*>(c)));
        p->Ping();
    }
    EXPECT_EQ(a.pings + b.pings, 2);
}

TEST_F(ComponentHelpersTest, ConfigErrorNamesObjectComponentAndField) {
    auto& user = Create("Gate").AddComponent<HelperUser>();
    ConfigError(user, "target", "is not set");
    ConfigErrorOnce once;
    // Three reports give one line, and Reset lets the next one through. With the plain ConfigError
    // before them that makes three lines, the last two alike.
    for (int i = 0; i < 3; ++i) once.Report(user, "index", "out of range");
    once.Reset();
    once.Report(user, "index", "out of range");
    EXPECT_EQ(Errors(), (std::vector<std::string>{"(Gate) [HelperUser.target]: is not set",
                                                  "(Gate) [HelperUser.index]: out of range",
                                                  "(Gate) [HelperUser.index]: out of range"}));
}

TEST_F(ComponentHelpersTest, FirstRegisteredKeepsTheFirstUntilItIsDestroyed) {
    auto& a = Create("A").AddComponent<HelperManager>();
    auto& b = Create("B").AddComponent<HelperManager>();
    EXPECT_TRUE(a.won);
    EXPECT_FALSE(b.won);
    EXPECT_EQ(HelperManager::registered.Get(), &a);
    // The slot empties when the destroyed winner goes at the end of the step. The loser b is still
    // alive but is not promoted, so Get reads null until c, the next to register, wins.
    world->Destroy(a.object());
    Step();
    EXPECT_EQ(HelperManager::registered.Get(), nullptr);
    auto& c = Create("C").AddComponent<HelperManager>();
    EXPECT_TRUE(c.won);
    EXPECT_EQ(HelperManager::registered.Get(), &c);
}

TEST_F(ComponentHelpersTest, FindPartnerReportsAMissingPartner) {
    auto& lonely = Create("Door").AddComponent<HelperUser>();
    // Start runs in this step, so the error appears only now. The manager made afterwards is found
    // by the second user alone, whose Start comes in the next step.
    Step();
    EXPECT_EQ(lonely.partner, nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{
                            "(Door) [HelperUser.manager]: no active HelperManager in the scene"});
    auto& manager = Create("Manager").AddComponent<HelperManager>();
    auto& paired = Create("Other").AddComponent<HelperUser>();
    Step();
    EXPECT_EQ(paired.partner, &manager);
}

}  // namespace
}  // namespace waymark::test
