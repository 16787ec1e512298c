#pragma once
// An SDL2 window with an OpenGL 3.3 core context: the desktop window of `waymark play`, or a
// hidden one that only hosts offscreen drawing (screenshots).

#include <memory>
#include <string>

struct SDL_Window;

namespace waymark {

class GlContext {
public:
    struct Options {
        std::string title = "Waymark";
        int width = 1280;
        int height = 720;
        /// A hidden window that only carries the context (for offscreen drawing).
        bool hidden = false;
        /// Prefer SDL's offscreen video driver (no display needed) unless SDL_VIDEODRIVER says
        /// otherwise.
        bool offscreen = false;
        bool vsync = true;
    };

    /// Opens the window and its context and makes the context current; nullptr with a message
    /// in `error` when the platform cannot.
    static std::unique_ptr<GlContext> Create(const Options& options, std::string* error);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    SDL_Window* window() const { return window_; }
    void MakeCurrent();
    void SwapBuffers();
    /// Size of the window's drawable area in pixels.
    void DrawableSize(int& width, int& height) const;

private:
    GlContext() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool videoInitialised_ = false;
};

}  // namespace waymark
