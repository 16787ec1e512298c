/*
 * Decides for each SDL event whether the console takes it or the game may have it, and draws the
 * console, watches and stats over a finished frame. It stands in as the input system's pointer
 * host, so the game's pointer requests come here first and are passed to the backend only while
 * the console is closed. After each frame it adds the time since the last call to the overlay's
 * figures and paints if anything is to be shown.
 */
#include "sdl_gl/WindowConsole.h"

#include <cstdio>

#include <SDL2/SDL.h>

#include "sdl_gl/GlInterfacePainter.h"
#include "waymark/core/World.h"
#include "waymark/input/SdlInputBackend.h"

namespace waymark {

namespace {

// Keys without a console meaning give nullopt; HandleEvent still keeps them from the game while
// the console is open.
std::optional<ConsoleKey> ConsoleKeyOf(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return ConsoleKey::Enter;
        case SDL_SCANCODE_BACKSPACE:
            return ConsoleKey::Backspace;
        case SDL_SCANCODE_DELETE:
            return ConsoleKey::Delete;
        case SDL_SCANCODE_LEFT:
            return ConsoleKey::Left;
        case SDL_SCANCODE_RIGHT:
            return ConsoleKey::Right;
        case SDL_SCANCODE_HOME:
            return ConsoleKey::Home;
        case SDL_SCANCODE_END:
            return ConsoleKey::End;
        case SDL_SCANCODE_UP:
            return ConsoleKey::Up;
        case SDL_SCANCODE_DOWN:
            return ConsoleKey::Down;
        case SDL_SCANCODE_TAB:
            return ConsoleKey::Tab;
        case SDL_SCANCODE_PAGEUP:
            return ConsoleKey::PageUp;
        case SDL_SCANCODE_PAGEDOWN:
            return ConsoleKey::PageDown;
        case SDL_SCANCODE_ESCAPE:
            return ConsoleKey::Escape;
        default:
            return std::nullopt;
    }
}

// Asked only while the console is open. Types not listed, such as window events or a controller
// being plugged in or removed, still go on to the game's input.
bool IsDeviceEvent(uint32_t type) {
    switch (type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return true;
        default:
            return false;
    }
}

}  // namespace

WindowConsole::WindowConsole(World& world, SdlInputBackend& input)
    : world_(world), inputSystem_(world.EnsureSystem<InputSystem>()), input_(input) {
    inputSystem_.SetPointerHost(this);
}

// Hands the pointer back to the backend, so the world and the backend must both outlive this
// object.
WindowConsole::~WindowConsole() {
    inputSystem_.SetPointerHost(&input_);
}

void WindowConsole::ApplyPointerState(bool locked, bool visible) {
    // While the console is open the pointer stays free; the game's wish waits for it to close.
    if (!console_.open()) input_.ApplyPointerState(locked, visible);
}

void WindowConsole::SetOpen(bool open) {
    if (open == console_.open()) return;
    console_.SetOpen(open);
    if (open) {
        // While the console is open, key and button releases no longer reach the game, so anything
        // held now would otherwise stay down.
        inputSystem_.ReleaseAll();
        input_.ApplyPointerState(false, true);
        SDL_StartTextInput();
    } else {
        // Requests held back while the console was open are not stored here; the input system is
        // asked for the current ones.
        input_.ApplyPointerState(inputSystem_.pointerLocked(), inputSystem_.pointerVisible());
    }
}

bool WindowConsole::HandleEvent(const SDL_Event& e) {
    if (console_.open() && e.type == SDL_WINDOWEVENT &&
        e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        // The backend gives the pointer the game's lock back on focus; the console keeps it free.
        input_.HandleEvent(e);
        input_.ApplyPointerState(false, true);
        return true;
    }
    if (e.type == SDL_KEYDOWN) {
        const SDL_Scancode code = e.key.keysym.scancode;
        // Tested before the open check, so it works in both states. Repeats are taken too but do
        // not toggle, or holding the key would make the overlay flicker.
        if (code == SDL_SCANCODE_F3) {
            if (!e.key.repeat) view_.ToggleStats();
            return true;
        }
        if (code == SDL_SCANCODE_GRAVE || code == SDL_SCANCODE_F1) {
            if (!e.key.repeat) {
                SetOpen(!console_.open());
                // F1 sends no text, so only a backquote that opens the console sets this.
                swallowText_ = console_.open() && code == SDL_SCANCODE_GRAVE;
            }
            return true;
        }
        if (!console_.open()) return false;
        // If the backquote sent no text of its own, the flag would still be set and would eat the
        // first character of this key.
        swallowText_ = false;
        if (auto key = ConsoleKeyOf(code)) {
            console_.Press(*key, world_);
            if (!console_.open()) SetOpen(false);  // Escape closed it
        }
        // Letters are taken here as well; their characters arrive separately as SDL_TEXTINPUT.
        return true;
    }
    // Their presses were kept from the game, so their releases are too, even when the press has
    // just closed the console.
    if (e.type == SDL_KEYUP &&
        (e.key.keysym.scancode == SDL_SCANCODE_F3 || e.key.keysym.scancode == SDL_SCANCODE_GRAVE ||
         e.key.keysym.scancode == SDL_SCANCODE_F1))
        return true;
    if (!console_.open()) return false;
    if (e.type == SDL_TEXTINPUT) {
        if (swallowText_)
            swallowText_ = false;
        else
            console_.Type(e.text.text);
        return true;
    }
    if (e.type == SDL_MOUSEWHEEL) {
        console_.Press(e.wheel.y > 0 ? ConsoleKey::PageUp : ConsoleKey::PageDown, world_);
        return true;
    }
    return IsDeviceEvent(e.type);
}

void WindowConsole::AfterFrame(int width, int height) {
    const uint64_t now = SDL_GetPerformanceCounter();
    // Zero means there was no earlier call, so the first one only sets the starting point.
    if (lastCounter_ != 0)
        times_.Add(static_cast<double>(now - lastCounter_) /
                   static_cast<double>(SDL_GetPerformanceFrequency()));
    lastCounter_ = now;
    const bool shown = view_.statsShown();
    // While the overlay is hidden the times are cleared every frame, so on being shown it gets
    // figures at once without the hidden time in them. After that, at 100 frames a second the 30
    // frames come first, after 0.3 s; at 25 a second the half second does, on the 13th frame (0.52
    // s).
    if (!shown || !statsWereShown_ || times_.count() >= kStatsFrames ||
        times_.totalSeconds() >= kStatsSeconds) {
        if (shown) view_.SetStats(times_, FrameCounts::Of(world_));
        times_.Reset();
    }
    statsWereShown_ = shown;
    console_.SampleWatches(world_);
    if (!console_.open() && console_.watches().empty() && !view_.statsShown()) return;
    if (!painterTried_) {
        // Made on first use: most windows never open the console.
        painterTried_ = true;
        std::string error;
        painter_ = GlInterfacePainter::Create(&error);
        if (!painter_)
            std::fprintf(stderr, "waymark play: the console cannot draw: %s\n", error.c_str());
    }
    // If the painter could not be made it stays null: the message is printed once, nothing is
    // drawn, and events are still handled.
    if (painter_) painter_->Draw(view_.Paint(console_, width, height));
}

}  // namespace waymark
