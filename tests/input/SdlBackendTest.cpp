/*
 * Checks how SDL events turn into input state, read either through the game's InputManager or
 * directly from the InputSystem. A test fills in SDL_Event structs and queues them with Push or
 * Key. PumpAndStep then drains the queue through the backend and runs one frame, and only after
 * that are the results read. The window, backend and manager are built once per test in the
 * fixture and stay null when SDL cannot start, which is why the tests begin by asserting on the
 * window. Positions are checked against the fixture's 800 by 600 window, with y counted from the
 * bottom.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>

#include "support/WorldFixture.h"
#include "waymark/game/input/CursorLock.h"
#include "waymark/game/input/InputManager.h"
#include "waymark/input/ScriptedInput.h"
#include "waymark/input/SdlInputBackend.h"

namespace waymark::test {
namespace {

// Real SDL events pushed into SDL's own queue and pumped into the backend, as the window's event
// loop does, on the offscreen video driver (no display needed).
class SdlBackendTest : public WorldFixture {
protected:
    SdlBackendTest() {
        // The last argument 0 keeps a driver already chosen in the environment. This has to come
        // before SDL_Init, which picks the video driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // A constructor cannot use ASSERT, so a failed init just leaves the pointers null and the
        // window check at the top of the test reports it with SDL_GetError().
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return;
        window = SDL_CreateWindow("input", 0, 0, 800, 600, SDL_WINDOW_HIDDEN);
        input = &world->EnsureSystem<InputSystem>();
        backend = std::make_unique<SdlInputBackend>(*input, window);
        manager = &Create("Input").AddComponent<game::InputManager>();
    }
    ~SdlBackendTest() override {
        // The backend was built on this window, so it goes first. Left to the member's own
        // destruction it would outlive both the window and SDL_Quit().
        backend.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
    // Takes the event by value so that the timestamp can be filled in. SDL_PushEvent returns 1
    // only when the event was queued; 0 means a filter dropped it and a negative value is an
    // error. The ASSERT leaves this helper, not the calling test.
    void Push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Sets the scancode but leaves keysym.sym at zero, so these tests drive keys by physical
    // position and not by layout.
    void Key(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        e.key.windowID = SDL_GetWindowID(window);
        Push(e);
    }
    // Pumps SDL's queue into the backend, then runs a frame.
    int PumpAndStep() {
        // Sums what HandleEvent returns. The keyboard test expects 3 for its three key events, so
        // anything else SDL has queued by then must add nothing.
        int handled = 0;
        SDL_Event e;
        while (SDL_PollEvent(&e))
            handled += backend->HandleEvent(e);
        // Stepping only after the queue is empty puts everything pushed since the last call into
        // one frame.
        Step();
        return handled;
    }

    SDL_Window* window = nullptr;
    InputSystem* input = nullptr;
    std::unique_ptr<SdlInputBackend> backend;
    game::InputManager* manager = nullptr;
};

TEST_F(SdlBackendTest, KeyboardEventsReachTheActions) {
    ASSERT_NE(window, nullptr) << SDL_GetError();
    Key(SDL_SCANCODE_W, true);
    Key(SDL_SCANCODE_D, true);
    Key(SDL_SCANCODE_LSHIFT, true);
    // W and D are held together, so both movement axes must be positive in the same frame. The
    // exact values are left open because a diagonal may be scaled.
    EXPECT_EQ(PumpAndStep(), 3);
    EXPECT_GT(manager->GetPlayerMovement().x, 0.f);
    EXPECT_GT(manager->GetPlayerMovement().y, 0.f);
    EXPECT_TRUE(manager->GetRunButtonTrigger());
    EXPECT_TRUE(manager->GetRunButtonHold());
    Key(SDL_SCANCODE_W, false);
    Key(SDL_SCANCODE_D, false);
    Key(SDL_SCANCODE_LSHIFT, false);
    PumpAndStep();
    // Vec2 is compared exactly: once the keys are up no remainder of the movement may be left.
    EXPECT_EQ(manager->GetPlayerMovement(), Vec2(0.f));
    EXPECT_FALSE(manager->GetRunButtonHold());
}

TEST_F(SdlBackendTest, MouseMotionAndButtonsWithYFlippedToPointUp) {
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.windowID = SDL_GetWindowID(window);
    m.motion.x = 100;
    m.motion.y = 150;
    m.motion.xrel = 4;
    m.motion.yrel = -3;  // SDL's y grows downwards: this is motion up
    Push(m);
    SDL_Event b{};
    b.type = SDL_MOUSEBUTTONDOWN;
    b.button.windowID = m.motion.windowID;
    b.button.button = SDL_BUTTON_LEFT;
    b.button.state = SDL_PRESSED;
    b.button.x = 100;
    b.button.y = 150;
    Push(b);
    PumpAndStep();
    // xrel 4 passes unchanged, while yrel -3 becomes +3.
    EXPECT_EQ(manager->GetMouseDelta(), Vec2(4.f, 3.f));
    // 150 down from the top of a window 600 high is 600 - 150 = 450 up from the bottom.
    EXPECT_EQ(input->mousePosition(), Vec2(100.f, 450.f));
    EXPECT_TRUE(manager->GetLMBIntractButton());
}

TEST_F(SdlBackendTest, FingersBecomeTouchesByIndexInWindowPixels) {
    ASSERT_NE(window, nullptr) << SDL_GetError();
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    };
    // The finger ids are large on purpose: touches are numbered by the order in which they went
    // down, so 900 becomes touch 0 and 901 touch 1.
    finger(SDL_FINGERDOWN, 900, 0.5f, 0.25f);
    finger(SDL_FINGERDOWN, 901, 0.1f, 0.1f);
    PumpAndStep();
    ASSERT_EQ(input->touches().size(), 2u);
    // SDL gives finger positions as fractions of the window: 0.5 * 800 = 400 across, and 0.25 from
    // the top is (1 - 0.25) * 600 = 450 from the bottom.
    EXPECT_EQ(input->touches()[0].position, Vec2(400.f, 450.f));
    EXPECT_TRUE(manager->Get_Any_IntractButton());
    finger(SDL_FINGERMOTION, 901, 0.2f, 0.1f);
    PumpAndStep();
    EXPECT_EQ(manager->GetTouchDelta0(), Vec2(0.f));
    // Finger 901 moved from 0.1 to 0.2 of the width, and 0.1 * 800 = 80 pixels. The tolerance is
    // there because 0.1f and 0.2f are not exact. Finger 900 did not move, so its delta must be
    // zero.
    EXPECT_NEAR(manager->GetTouchDelta1().x, 80.f, 1e-3f);
}

TEST_F(SdlBackendTest, ControllerStickWithDeadZoneAndButtons) {
    ASSERT_NE(window, nullptr) << SDL_GetError();
    auto axis = [&](Uint8 which, Sint16 v) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = which;
        e.caxis.value = v;
        Push(e);
    };
    // 2000 of 32767 is about 0.06 of the full travel.
    axis(SDL_CONTROLLER_AXIS_LEFTX, 2000);  // resting noise, inside the dead zone
    PumpAndStep();
    EXPECT_EQ(manager->GetPlayerMovement(), Vec2(0.f));
    // The x axis is put back to rest so that the next reading comes from y alone.
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    // Sint16 reaches one further down than up: -32768 / 32767 would give a length of about
    // 1.00003, outside the 1e-5 tolerance below, so the result has to end at 1.
    axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed fully away from the player
    PumpAndStep();
    EXPECT_NEAR(manager->GetPlayerMovement().y, 1.f, 1e-5f);
    axis(SDL_CONTROLLER_AXIS_RIGHTX, 16000);
    PumpAndStep();
    // The right stick feeds the same look value as the mouse. 16000 is about 0.49 of the travel,
    // and the lower bound of 0.3 leaves room for what the dead zone takes away.
    EXPECT_GT(manager->GetMouseDelta().x, 0.3f);
    SDL_Event b{};
    b.type = SDL_CONTROLLERBUTTONDOWN;
    b.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    b.cbutton.state = SDL_PRESSED;
    Push(b);
    PumpAndStep();
    const ControlId south = GamepadButtonControl(GamepadButton::South);
    EXPECT_TRUE(input->frame().pressed[south.index]);
    EXPECT_EQ(input->frame().level[south.index], 1.f);
}

TEST_F(SdlBackendTest, FocusLossReleasesHeldKeys) {
    ASSERT_NE(window, nullptr) << SDL_GetError();
    Key(SDL_SCANCODE_LSHIFT, true);
    PumpAndStep();
    EXPECT_TRUE(manager->GetRunButtonHold());
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    e.window.windowID = SDL_GetWindowID(window);
    // No key-up is pushed for the shift key. The focus event alone has to release it, since a key
    // let go while another window has the focus sends no key-up here.
    Push(e);
    PumpAndStep();
    EXPECT_FALSE(manager->GetRunButtonHold());
}

// The lines a recording adds, played in a window, become events that make the same changes.
TEST_F(SdlBackendTest, RecordingLinesBecomeEventsThatMakeTheirChangesAgain) {
    ASSERT_NE(window, nullptr) << SDL_GetError();
    struct Seen final : DeviceChangeObserver {
        void OnDeviceChange(const DeviceChange& c) override { changes.push_back(c); }
        void OnDevicesSampled() override {}
        std::vector<DeviceChange> changes;
    } seen;
    input->SetDeviceObserver(&seen);
    using Kind = DeviceChange::Kind;
    // The cases run in this order on one backend, and the second depends on the first. An SDL
    // motion event carries both a position and a movement, so a plain delta line also reports
    // MouseAt, at the 30, 40 left by the case before, and an "at" line also reports a zero
    // MouseDelta.
    struct Case {
        const char* verb;
        std::vector<std::string_view> args;
        std::vector<std::pair<Kind, Vec2>> changes;
    } cases[] = {
        {"mouse", {"at", "30", "40"}, {{Kind::MouseAt, {30.f, 40.f}}, {Kind::MouseDelta, {}}}},
        {"mouse",
         {"delta", "4", "-1"},
         {{Kind::MouseAt, {30.f, 40.f}}, {Kind::MouseDelta, {4.f, -1.f}}}},
        {"release", {"all"}, {{Kind::ReleaseAll, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verb + (" " + std::string(c.args[0])));
        DeviceScriptEvent event;
        const Result parsed = ParseDeviceScriptLine(c.verb, c.args, event);
        ASSERT_TRUE(parsed) << parsed.message();
        SDL_Event events[SdlInputBackend::kMaxScriptEvents];
        // One script line may need several SDL events; n says how many entries of the array were
        // filled.
        const int n = backend->ScriptEventsToSdl(event, events);
        for (int i = 0; i < n; ++i)
            Push(events[i]);
        // Cleared just before the pump, so that the comparison sees the changes of this line only.
        seen.changes.clear();
        PumpAndStep();
        ASSERT_EQ(seen.changes.size(), c.changes.size());
        for (size_t i = 0; i < c.changes.size(); ++i) {
            EXPECT_EQ(seen.changes[i].kind, c.changes[i].first);
            EXPECT_EQ(seen.changes[i].value, c.changes[i].second);
        }
    }
    // The observer is a local of this test, while the input system belongs to the fixture's world.
    input->SetDeviceObserver(nullptr);
}

TEST_F(SdlBackendTest, MouseAsTouchTurnsTheLeftButtonIntoAFinger) {
    ASSERT_NE(window, nullptr) << SDL_GetError();
    backend->SetMouseAsTouch(true);
    SDL_Event b{};
    b.type = SDL_MOUSEBUTTONDOWN;
    b.button.windowID = SDL_GetWindowID(window);
    b.button.button = SDL_BUTTON_LEFT;
    b.button.x = 10;
    b.button.y = 590;
    Push(b);
    PumpAndStep();
    ASSERT_EQ(input->touches().size(), 1u);
    EXPECT_EQ(input->touches()[0].fingerIndex, 0);
    // y 590 from the top is 600 - 590 = 10 from the bottom, the same flip as for the mouse.
    EXPECT_EQ(input->touches()[0].position, Vec2(10.f, 10.f));
    EXPECT_FALSE(manager->GetLMBIntractButton()) << "the button went to the touchscreen";
}

TEST_F(SdlBackendTest, PointerLockUsesRelativeMouseMode) {
    ASSERT_NE(window, nullptr) << SDL_GetError();
    auto& lock = Create("Menu").AddComponent<game::CursorLock>();
    lock._LockCursor();
    // Read without a Step in between: the lock takes effect within the call. SDL_QUERY below only
    // asks for the cursor state and does not change it.
    EXPECT_TRUE(input->pointerLocked());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    // Leaving relative mode can only be checked where it was entered. The cursor and lock checks
    // hold on both branches.
    if (SDL_GetRelativeMouseMode()) {  // the offscreen driver may refuse relative mode
        lock._UnLockCursor();
        EXPECT_FALSE(SDL_GetRelativeMouseMode());
    } else {
        lock._UnLockCursor();
    }
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    EXPECT_TRUE(input->pointerVisible());
}

}  // namespace
}  // namespace waymark::test
