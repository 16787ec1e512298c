/*
 * Covers two small components: InputKeyCode, which raises an event when its named action is
 * pressed, and CursorLock, which locks and hides the pointer. Watchers that name the same action
 * share one action object, so enabling or disabling one of them affects the others, and several
 * tests depend on that. Key changes take effect at the next Step, while the pointer calls reach
 * the input system and its host immediately.
 */
#include <gtest/gtest.h>

#include "support/WorldFixture.h"
#include "waymark/game/input/CursorLock.h"
#include "waymark/game/input/InputKeyCode.h"
#include "waymark/input/InputSystem.h"

namespace waymark::test {
namespace {

using game::CursorLock;
using game::InputKeyCode;

class KeyCodeTest : public WorldFixture {
protected:
    KeyCodeTest() { input = &world->EnsureSystem<InputSystem>(); }

    // An InputKeyCode watching `action`, counting its raises in `count`.
    InputKeyCode& Watch(const char* name, const char* action, int& count) {
        SceneObject& o = Create(name);
        // The component must not become active before its action is named, since an unset name is
        // reported as an error. Activating the object at the end is what connects it.
        o.SetActive(false);
        auto& k = o.AddComponent<InputKeyCode>();
        k.inputAction.action = action;
        // Captures the caller's counter by reference, so that variable must outlive every frame in
        // which the action can fire.
        k.onInputActivated.AddListener([&count] { ++count; });
        o.SetActive(true);
        return k;
    }
    // Takes two frames, one down and one up, so that calling it again makes a new press.
    void Press(Key key) {
        input->SetKey(key, true);
        Step();
        input->SetKey(key, false);
        Step();
    }
    InputSystem* input = nullptr;
};

TEST_F(KeyCodeTest, OnePressRaisesOnceAndHoldingRaisesNothingMore) {
    int count = 0;
    Watch("Use", "Player/E_Intract", count);
    input->SetKey(Key::E, true);
    Step();
    EXPECT_EQ(count, 1) << "raised in the frame of the press";
    Step(5);
    input->SetKey(Key::E, false);
    Step(2);
    EXPECT_EQ(count, 1);
    Press(Key::E);
    EXPECT_EQ(count, 2);
}

TEST_F(KeyCodeTest, RepeatedDisableAndEnableLeavesOneRaisePerPress) {
    int count = 0;
    InputKeyCode& k = Watch("Use", "E_Intract", count);
    for (int i = 0; i < 3; ++i) {
        k.SetEnabled(false);
        k.SetEnabled(true);
    }
    // Each disable has to remove the listener that enable added. If it did not, three rounds would
    // leave four listeners and one press would raise four times.
    EXPECT_EQ(k.action()->listenerCount(), 1u);
    Press(Key::E);
    EXPECT_EQ(count, 1);
}

TEST_F(KeyCodeTest, ComponentsOnOneActionShareItIncludingItsEnabledState) {
    int a = 0, b = 0;
    InputKeyCode& first = Watch("A", "Player/Pause", a);
    InputKeyCode& second = Watch("B", "Player/Pause", b);
    ASSERT_EQ(first.action(), second.action());
    Press(Key::Escape);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    first.SetEnabled(false);
    Press(Key::Escape);
    EXPECT_EQ(b, 1) << "disabling one disabled the shared action";
    // This component was never disabled itself, only the action it shares. Turning it off and on
    // enables the action again, while the first component stays off and its count remains 1.
    second.SetEnabled(false);
    second.SetEnabled(true);
    Press(Key::Escape);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(a, 1);
}

TEST_F(KeyCodeTest, UnsetOrUnknownActionIsOneErrorNamingTheField) {
    int count = 0;
    Watch("Unset", "", count);
    Watch("Typo", "Player/Jmp", count);
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "(Unset) [InputKeyCode.inputAction]: is not set");
    EXPECT_NE(errors[1].find("(Typo) [InputKeyCode.inputAction]: names no action"),
              std::string::npos);
    EXPECT_NE(errors[1].find("did you mean \"Player/Jump\"?"), std::string::npos) << errors[1];
    Press(Key::Space);
    EXPECT_EQ(count, 0);
}

TEST_F(KeyCodeTest, HandlerThatDisablesTheOtherWatcherStopsItsRaise) {
    int a = 0, b = 0;
    InputKeyCode& first = Watch("A", "Player/Jump", a);
    InputKeyCode& second = Watch("B", "Player/Jump", b);
    (void)second;
    // Added after the counting listener, so the count reaches 1 before this one disables the
    // shared action.
    first.onInputActivated.AddListener([&] { first.SetEnabled(false); });
    Press(Key::Space);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0) << "the shared action was disabled before the second handler's turn";
}

// Keeps the last state it was handed. It starts unlocked and visible, so locking has to change
// both values.
struct RecordingHost : PointerHost {
    void ApplyPointerState(bool l, bool v) override {
        locked = l;
        visible = v;
        ++calls;
    }
    bool locked = false, visible = true;
    int calls = 0;
};

TEST_F(WorldFixture, CursorLockLocksAndHidesThenFreesAndShows) {
    RecordingHost host;
    InputSystem& input = world->EnsureSystem<InputSystem>();
    input.SetPointerHost(&host);
    auto& lock = Create("Menu").AddComponent<CursorLock>();
    lock._LockCursor();
    EXPECT_TRUE(input.pointerLocked());
    EXPECT_FALSE(input.pointerVisible());
    EXPECT_TRUE(host.locked);
    EXPECT_FALSE(host.visible);
    lock._UnLockCursor();
    EXPECT_FALSE(input.pointerLocked());
    EXPECT_TRUE(input.pointerVisible());
    EXPECT_FALSE(host.locked);
    EXPECT_TRUE(host.visible);
    // The host is a local variable and the input system outlives it, so the pointer is taken back
    // before the host goes away.
    input.SetPointerHost(nullptr);
}

}  // namespace
}  // namespace waymark::test
