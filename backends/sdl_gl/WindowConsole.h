#pragma once
// The console and the stats overlay of a window: backquote or F1 opens and closes the console,
// F3 shows and hides the overlay. While the console is open it takes the keyboard, the mouse,
// pads and fingers (the player neither walks nor looks while typing), the devices' held keys are
// let go, and the pointer is freed; closing it gives the pointer back the lock the game asked
// for, including any change the game made meanwhile.

#include <SDL2/SDL.h>

#include <memory>

#include "waymark/console/Console.h"
#include "waymark/console/ConsoleView.h"
#include "waymark/console/FrameStats.h"
#include "waymark/input/InputSystem.h"

namespace waymark {

class GlInterfacePainter;
class SdlInputBackend;
class World;

class WindowConsole final : public PointerHost {
public:
    /// The overlay's figures are renewed after this many frames or seconds, whichever comes
    /// first; its frame time is the mean over them.
    static constexpr uint64_t kStatsFrames = 30;
    static constexpr double kStatsSeconds = 0.5;

    /// Drawing needs the window's current OpenGL context (from the first AfterFrame that has
    /// something to show); without one that can draw, the console still takes its keys.
    WindowConsole(World& world, SdlInputBackend& input);
    ~WindowConsole() override;
    WindowConsole(const WindowConsole&) = delete;
    WindowConsole& operator=(const WindowConsole&) = delete;

    /// Takes an event before the game's input does; true when the game must not see it.
    bool HandleEvent(const SDL_Event& event);
    /// After each frame is drawn: samples the watches and the frame's figures, and draws the
    /// console, the watches and the overlay over the frame of `width` x `height` pixels.
    void AfterFrame(int width, int height);

    Console& console() { return console_; }
    void ApplyPointerState(bool locked, bool visible) override;

private:
    void SetOpen(bool open);

    World& world_;
    InputSystem& inputSystem_;
    SdlInputBackend& input_;
    Console console_;
    ConsoleView view_;
    std::unique_ptr<GlInterfacePainter> painter_;
    FrameTimes times_;
    uint64_t lastCounter_ = 0;
    // The text SDL sends after the key that opened the console (a backquote) is not typed.
    bool swallowText_ = false;
    bool statsWereShown_ = false;
    bool painterTried_ = false;
};

}  // namespace waymark
