/*
 * Checks action sets from three sources: the one embedded in PlayerInput, sets parsed from text,
 * and the one a world chooses through its settings. A set only changes state when its InputSystem
 * is sampled, so the tests enable the set, change device state, call Sample and then look at
 * actions or recorded callbacks. The parse tests pass no input system and look only at the
 * resulting set or the error texts. The last test destroys the input system before the set to pin
 * down what the set still answers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "waymark/game/input/PlayerInput.h"
#include "waymark/input/InputAction.h"
#include "waymark/input/InputSystem.h"

namespace waymark::test {
namespace {

TEST(ActionSet, EmbeddedPlayerSetHasFourteenActionsInOrderWithTheirKinds) {
    InputSystem input;
    game::PlayerInput player(input);
    // The whole list is compared at once, so adding, removing, renaming or reordering an action in
    // the embedded set fails here. The names must match letter for letter, including the "Intract"
    // spelling.
    const std::vector<std::string> expected = {
        "Movement",   "Looking",   "Jump",      "Crouch", "ShiftRun", "LMBIntract", "RMBIntract",
        "MMBIntract", "F_Intract", "E_Intract", "Touch0", "Touch1",   "Pause",      "AnyKey"};
    std::vector<std::string> names;
    for (InputAction* a : player)
        names.push_back(a->name());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(player.asset().name(), "PlayerInput");
    using T = InputAction::Type;
    // Kinds are checked for ten of the fourteen actions. The three mouse button actions and
    // F_Intract are covered by the name list only.
    for (const char* v : {"Movement", "Looking", "Touch0", "Touch1"})
        EXPECT_EQ(player.FindAction(v)->type(), T::Value) << v;
    for (const char* b : {"Jump", "Crouch", "ShiftRun", "Pause", "AnyKey", "E_Intract"})
        EXPECT_EQ(player.FindAction(b)->type(), T::Button) << b;
    EXPECT_TRUE(player.devices().empty());
    EXPECT_TRUE(player.controlSchemes().empty());
    // Contains is given an address, so the typed accessor has to hand out the very action object
    // that the set holds.
    EXPECT_TRUE(player.Contains(&player.Player().Jump()));
    // The map exists but the action does not, and a lookup that fails this way returns null.
    EXPECT_EQ(player.FindAction("Player/Nope"), nullptr);
}

TEST(ActionSet, BindingListKeepsCompositesAndFindsBindingsByPath) {
    InputSystem input;
    game::PlayerInput player(input);
    const auto& movement = player.Player().Movement().bindings();
    // Fatal on a mismatch because the checks below index up to 5. The composite itself is entry 0,
    // its four direction parts are entries 1 to 4, and the stick binding follows at 5.
    ASSERT_EQ(movement.size(), 6u);
    EXPECT_TRUE(movement[0].isComposite);
    EXPECT_EQ(movement[1].name, "up");
    EXPECT_EQ(movement[1].path, "<Keyboard>/w");
    EXPECT_TRUE(movement[4].isPartOfComposite);
    EXPECT_EQ(movement[5].path, "<Gamepad>/leftStick");

    InputAction* found = nullptr;
    InputBinding mask;
    mask.path = "<keyboard>/C";  // paths match without regard to case
    // The returned index counts through the bindings of the whole set, not those of the action
    // found, which is why it is used on player.bindings() below. The owning action comes back
    // through the pointer.
    const int index = player.FindBinding(mask, &found);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name(), "Crouch");
    EXPECT_EQ(player.bindings()[index].path, "<Keyboard>/c");
    // The pointer still holds Crouch from the search above, so the null check after this miss
    // proves that a failed search overwrites it.
    mask.path = "<Keyboard>/f13";
    EXPECT_EQ(player.FindBinding(mask, &found), -1);
    EXPECT_EQ(found, nullptr);
}

TEST(ActionSet, ParseErrorsNameTheLineAndWhatWasExpected) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    // In each text the mistake is on the last line and the lines before it are well formed. The
    // expected fragment starts with the source name passed to Parse and the line number counted
    // from 1, so "t:4:" is the fourth line.
    const Case cases[] = {
        {"set S\nmap M\n  action A button\n    binding <Keyboard>/leftCtlr\n",
         "t:4: unknown control \"<Keyboard>/leftCtlr\" (did you mean \"<Keyboard>/leftCtrl\"?)"},
        {"set S\naction A button\n", "t:2: \"action\" outside a map"},
        {"set S\nmap M\n action A button\n action A value\n", "t:4: duplicate action \"A\""},
        {"set S\nmap M\n action A stick\n", "t:3: expected \"action NAME value\""},
        {"set S\nmap M\n action A value\n composite up=<Keyboard>/w forward=<Keyboard>/s\n",
         "t:4: expected up=PATH"},
        {"set S\nmap M\n action A value\n composite up=<Keyboard>/w up=<Keyboard>/s\n",
         "t:4: composite part \"up\" given twice"},
        {"set S\nmap M\nbinding <Keyboard>/w\n", "t:3: \"binding\" outside an action"},
        {"set S\nbind <Keyboard>/w\n", "t:2: unknown line \"bind\""},
        {"set S\nmap M\nmap M\n", "t:3: duplicate map \"M\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        auto set = InputActionAsset::Parse(nullptr, c.text, "t", errors);
        EXPECT_EQ(set, nullptr) << c.text;
        // One mistake must give exactly one message, with no follow-up errors. It is fatal on a
        // mismatch because errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_NE(errors[0].find(c.fragment), std::string::npos) << errors[0];
    }
}

TEST(ActionSet, CommentsBlankLinesAndTheEmbeddingWrapperAreIgnored) {
    std::vector<std::string> errors;
    // The text has the shape of a file that C++ code can include as a raw string literal: its
    // first and last lines are the literal's delimiters. The parser has to skip those as well as
    // the comment line, the blank line and the comment after the set's name.
    auto set = InputActionAsset::Parse(
        nullptr,
        "R\"inputactions(\n# a set\n\nset S # named\nmap M\n action A button\n"
        "  binding <Mouse>/leftButton\n)inputactions\"\n",
        "t", errors);
    ASSERT_NE(set, nullptr) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(set->name(), "S");
    // An action can be looked up with its map in front or by its bare name.
    ASSERT_NE(set->FindAction("M/A"), nullptr);
    EXPECT_EQ(set->FindAction("A")->bindings().size(), 1u);
}

}  // namespace
}  // namespace waymark::test

#include <cstdio>
#include <fstream>

#include "support/WorldFixture.h"
#include "waymark/game/input/InputKeyCode.h"

namespace waymark::test {
namespace {

TEST_F(WorldFixture, ProjectSetComesFromTheProjectFileOrElseTheEmbeddedOne) {
    const std::string path = ::testing::TempDir() + "waymark_actions_test.inputactions";
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before anything reads the file.
    std::ofstream(path) << "set Custom\nmap Menu\n action Open button\n  binding <Keyboard>/tab\n";
    world->settings().inputActionsFile = path;
    SceneObject& o = Create("Menu");
    // Kept inactive while the action's name is filled in. An InputKeyCode that becomes active with
    // no name reports an error, so the name must be there before SetActive(true).
    o.SetActive(false);
    auto& key = o.AddComponent<game::InputKeyCode>();
    key.inputAction.action = "Menu/Open";
    o.SetActive(true);
    ASSERT_NE(key.action(), nullptr);
    EXPECT_EQ(key.action()->actionMap().asset().name(), "Custom");
    std::remove(path.c_str());

    // A broken file is reported and the embedded set stands in.
    World other;
    // A separate world has its own input system and settings, so the Custom set loaded above
    // cannot answer for this one.
    other.CreateScene("S");
    const std::string broken = ::testing::TempDir() + "waymark_actions_broken.inputactions";
    std::ofstream(broken) << "set Broken\nmap M\n action A button\n  binding <Keyboard>/nokey\n";
    other.settings().inputActionsFile = broken;
    InputActionAsset& set = other.EnsureSystem<InputSystem>().projectActions(other.settings());
    EXPECT_EQ(set.name(), "PlayerInput");
    // The log belongs to the fixture, yet it also receives what the second world reports.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown control \"<Keyboard>/nokey\""));
    std::remove(broken.c_str());
}

}  // namespace
}  // namespace waymark::test

namespace waymark::test {
namespace {

// Records "Action:phase" for every notification it receives.
struct RecordingCallbacks : game::IPlayerActions {
    std::vector<std::string> seen;
    // A context that is neither started nor performed is written as canceled. The label is given
    // by each override and may be shorter than the action's name, as with "LMB".
    void Add(const char* action, const game::InputCallbackContext& c) {
        seen.push_back(std::string(action) + ":" +
                       (c.started()     ? "started"
                        : c.performed() ? "performed"
                                        : "canceled"));
    }
    void OnMovement(const game::InputCallbackContext& c) override { Add("Movement", c); }
    void OnLooking(const game::InputCallbackContext& c) override { Add("Looking", c); }
    void OnJump(const game::InputCallbackContext& c) override { Add("Jump", c); }
    void OnCrouch(const game::InputCallbackContext& c) override { Add("Crouch", c); }
    void OnShiftRun(const game::InputCallbackContext& c) override { Add("ShiftRun", c); }
    void OnLMBIntract(const game::InputCallbackContext& c) override { Add("LMB", c); }
    void OnRMBIntract(const game::InputCallbackContext& c) override { Add("RMB", c); }
    void OnMMBIntract(const game::InputCallbackContext& c) override { Add("MMB", c); }
    void OnF_Intract(const game::InputCallbackContext& c) override { Add("F", c); }
    void OnE_Intract(const game::InputCallbackContext& c) override { Add("E", c); }
    void OnTouch0(const game::InputCallbackContext& c) override { Add("Touch0", c); }
    void OnTouch1(const game::InputCallbackContext& c) override { Add("Touch1", c); }
    void OnPause(const game::InputCallbackContext& c) override { Add("Pause", c); }
    void OnAnyKey(const game::InputCallbackContext& c) override { Add("AnyKey", c); }
};

TEST(ActionSet, CallbackInterfaceReceivesEachActionsPhases) {
    InputSystem input;
    game::PlayerInput player(input);
    player.Enable();
    RecordingCallbacks callbacks;
    player.Player().SetCallbacks(&callbacks);
    // The first sample starts and performs Movement. Before the second, the stick returns to zero
    // and Space goes down, so Movement is canceled first and Jump and AnyKey follow in the set's
    // order. The third sample sees Space released and cancels both. The stick alone never sets off
    // AnyKey.
    input.SetGamepadStick(GamepadStick::Left, Vec2(0.f, 0.5f));
    input.Sample(0.0);
    input.SetGamepadStick(GamepadStick::Left, Vec2(0.f));
    input.SetKey(Key::Space, true);
    input.Sample(0.1);
    input.SetKey(Key::Space, false);
    input.Sample(0.2);
    EXPECT_EQ(callbacks.seen, (std::vector<std::string>{
                                  "Movement:started", "Movement:performed", "Movement:canceled",
                                  "Jump:started", "Jump:performed", "AnyKey:started",
                                  "AnyKey:performed", "Jump:canceled", "AnyKey:canceled"}));
    player.Player().SetCallbacks(nullptr);
    callbacks.seen.clear();
    // Space was released in the sample at 0.2, so this is a fresh press that an attached recorder
    // would have noted.
    input.SetKey(Key::Space, true);
    input.Sample(0.3);
    EXPECT_TRUE(callbacks.seen.empty());
}

}  // namespace
}  // namespace waymark::test

namespace waymark::test {
namespace {

TEST(ActionSet, ASetOutlivingItsInputSystemLetsGoWithoutTouchingIt) {
    // Both objects are held by pointer so that the test can destroy them in the opposite order to
    // the one local variables would give.
    auto input = std::make_unique<InputSystem>();
    auto player = std::make_unique<game::PlayerInput>(*input);
    player->Enable();
    input->SetKey(Key::Space, true);
    input->Sample(0.0);
    EXPECT_TRUE(player->Player().Jump().IsPressed());
    input.reset();  // the world went first (the sanitizer build checks the rest)
    // Nobody called Disable: losing the input system alone makes the action read as disabled.
    EXPECT_FALSE(player->Player().Jump().enabled());
    // The set's destructor also has to cope with the input system being gone, so it is run here
    // explicitly.
    player.reset();
}

}  // namespace
}  // namespace waymark::test
