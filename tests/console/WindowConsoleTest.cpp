// The window's side of the console: SDL events as the window's event loop hands them over, on
// the offscreen video driver (no display, nothing drawn).

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

#include "sdl_gl/WindowConsole.h"
#include "support/WorldFixture.h"
#include "waymark/input/SdlInputBackend.h"

namespace waymark::test {
namespace {

class WindowConsoleTest : public WorldFixture {
protected:
    WindowConsoleTest() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return;
        window = SDL_CreateWindow("console", 0, 0, 640, 360, SDL_WINDOW_HIDDEN);
        input = &world->EnsureSystem<InputSystem>();
        backend = std::make_unique<SdlInputBackend>(*input, window);
        console = std::make_unique<WindowConsole>(*world, *backend);
    }
    ~WindowConsoleTest() override {
        console.reset();
        backend.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
    // The event to the console first, and to the game's input when the console lets it pass,
    // as the window's loop does; true when the console kept it.
    bool Press(SDL_Scancode code, bool down = true) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        return Hand(e);
    }
    bool Text(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, text, sizeof e.text.text - 1);
        return Hand(e);
    }
    bool Hand(const SDL_Event& e) {
        if (console->HandleEvent(e)) return true;
        backend->HandleEvent(e);
        return false;
    }

    SDL_Window* window = nullptr;
    InputSystem* input = nullptr;
    std::unique_ptr<SdlInputBackend> backend;
    std::unique_ptr<WindowConsole> console;
};

TEST_F(WindowConsoleTest, TheOpenConsoleTakesTheKeysAndTheTyping) {
    ASSERT_NE(window, nullptr) << SDL_GetError();
    EXPECT_FALSE(Press(SDL_SCANCODE_W));  // closed: the game walks
    Step();
    EXPECT_TRUE(input->IsHeld(Key::W));

    EXPECT_TRUE(Press(SDL_SCANCODE_GRAVE));  // opens; the held key is let go
    EXPECT_TRUE(console->console().open());
    EXPECT_TRUE(Text("`"));  // the backquote's own text is not typed
    EXPECT_TRUE(Press(SDL_SCANCODE_GRAVE, false));
    Step();
    EXPECT_FALSE(input->IsHeld(Key::W));
    EXPECT_TRUE(Press(SDL_SCANCODE_D));  // typed, not walked
    EXPECT_TRUE(Text("trace on"));
    EXPECT_TRUE(Press(SDL_SCANCODE_RETURN));
    Step();
    EXPECT_FALSE(input->IsHeld(Key::D));
    EXPECT_TRUE(Log::TraceEnabled());
    Log::SetTraceEnabled(false);
    EXPECT_EQ(console->console().history().back(), "trace on");
    // With no OpenGL context to draw with, the open console says so once and goes on.
    console->AfterFrame(640, 360);
    console->AfterFrame(640, 360);

    EXPECT_TRUE(Press(SDL_SCANCODE_F3));      // the overlay's key never reaches the game
    EXPECT_TRUE(Press(SDL_SCANCODE_ESCAPE));  // closes
    EXPECT_FALSE(console->console().open());
    EXPECT_FALSE(Text("x"));
    EXPECT_TRUE(Press(SDL_SCANCODE_F1));
    EXPECT_TRUE(console->console().open());
    EXPECT_TRUE(Text("x"));  // F1 sends no text: the first text after it is typed
    EXPECT_EQ(console->console().input(), "x");
    EXPECT_TRUE(Press(SDL_SCANCODE_F1));
    EXPECT_FALSE(Press(SDL_SCANCODE_W));
}

}  // namespace
}  // namespace waymark::test
