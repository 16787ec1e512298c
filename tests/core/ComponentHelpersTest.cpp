// The helpers every component leans on: the configuration error line, the first-registered
// manager reference and the scene-wide partner lookup.

#include <gtest/gtest.h>

#include "support/WorldFixture.h"
#include "waymark/core/ComponentHelpers.h"

namespace waymark::test {
namespace {

class HelperManager : public Component {
public:
    static inline FirstRegistered<HelperManager> registered;
    void Awake() override { won = registered.Register(*this); }
    bool won = false;
};
WAYMARK_COMPONENT(HelperManager, "HelperManager") {}

class HelperUser : public Component {
public:
    void Start() override { partner = FindPartner<HelperManager>(*this, "manager"); }
    HelperManager* partner = nullptr;
};
WAYMARK_COMPONENT(HelperUser, "HelperUser") {}

using ComponentHelpersTest = WorldFixture;

TEST_F(ComponentHelpersTest, ConfigErrorNamesObjectComponentAndField) {
    auto& user = Create("Gate").AddComponent<HelperUser>();
    ConfigError(user, "target", "is not set");
    ConfigErrorOnce once;
    for (int i = 0; i < 3; ++i) once.Report(user, "index", "out of range");
    once.Reset();
    once.Report(user, "index", "out of range");
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Gate.HelperUser.target: is not set",
                                                  "Gate.HelperUser.index: out of range",
                                                  "Gate.HelperUser.index: out of range"}));
}

TEST_F(ComponentHelpersTest, FirstRegisteredKeepsTheFirstUntilItIsDestroyed) {
    auto& a = Create("A").AddComponent<HelperManager>();
    auto& b = Create("B").AddComponent<HelperManager>();
    EXPECT_TRUE(a.won);
    EXPECT_FALSE(b.won);
    EXPECT_EQ(HelperManager::registered.Get(), &a);
    world->Destroy(a.object());
    Step();
    EXPECT_EQ(HelperManager::registered.Get(), nullptr);
    auto& c = Create("C").AddComponent<HelperManager>();
    EXPECT_TRUE(c.won);
    EXPECT_EQ(HelperManager::registered.Get(), &c);
}

TEST_F(ComponentHelpersTest, FindPartnerReportsAMissingPartner) {
    auto& lonely = Create("Door").AddComponent<HelperUser>();
    Step();
    EXPECT_EQ(lonely.partner, nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{
                            "Door.HelperUser.manager: no active HelperManager in the scene"});
    auto& manager = Create("Manager").AddComponent<HelperManager>();
    auto& paired = Create("Other").AddComponent<HelperUser>();
    Step();
    EXPECT_EQ(paired.partner, &manager);
}

}  // namespace
}  // namespace waymark::test
