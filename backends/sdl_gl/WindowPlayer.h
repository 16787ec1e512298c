#pragma once
// Plays a loaded world in a desktop window: an SDL2 window with OpenGL drawing of the main
// camera, real frame times, SDL events fed to the input devices, the screen size following the
// window, and an end when the window is closed or the game quits.
//
// An input script played in a window (`waymark play --input`) does not write into the devices
// as headless runs do: each device line becomes the SDL events a real device would send, pushed
// onto SDL's queue and handled by the same event loop, input backend and pointer lock as a
// player's keys, mouse and fingers, before that frame's input is sampled.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace waymark {

class World;

struct WindowPlayOptions {
    std::string title = "Waymark";
    int width = 1280;
    int height = 720;
    /// The left mouse button acts as a finger on the touch screen, for touch controls on a
    /// desktop.
    bool mouseAsTouch = false;
    /// Stop after this many frames; 0 runs until the window closes.
    uint64_t maxFrames = 0;
    /// Every frame steps by this many seconds whatever the clock says (scripted window runs that
    /// must repeat exactly); 0 uses the real frame time.
    float fixedFrameTime = 0.f;
    /// Values the console watches from the start (Object.Component.field), drawn in a corner.
    std::vector<std::string> watches;
    /// Called after each frame with its number (the run options' hooks: watches, stats).
    std::function<void(uint64_t frame)> afterFrame;
    /// Called when F5 is pressed (hot reload); F5 does nothing when unset.
    std::function<void()> onReloadKey;
    /// Called before each frame (file watching).
    std::function<void()> beforeFrame;
    /// The time an input script gives frame N (a recording's dt lines), 0 where it gives none;
    /// it wins over the clock and over fixedFrameTime.
    std::function<float(uint64_t frame)> scriptFrameTime;
};

/// Runs until the window closes, the world asks to quit or maxFrames have run. Returns 0, or 1
/// (with the reason on standard error) when no window or OpenGL 3.3 context can be had, also
/// when there is no display: SDL would otherwise fall back to its offscreen driver and run an
/// invisible window. Asking for that driver (SDL_VIDEODRIVER=offscreen) is allowed.
int PlayInWindow(World& world, const WindowPlayOptions& options);

}  // namespace waymark
