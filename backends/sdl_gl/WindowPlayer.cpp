#include "sdl_gl/WindowPlayer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

#include "sdl_gl/GlContext.h"
#include "sdl_gl/GlRenderer.h"
#include "sdl_gl/WindowConsole.h"
#include "waymark/core/LoadProgress.h"
#include "waymark/core/Log.h"
#include "waymark/core/World.h"
#include "waymark/input/InputSystem.h"
#include "waymark/input/ScriptedInput.h"
#include "waymark/input/SdlInputBackend.h"
#include "waymark/platform/Links.h"
#include "waymark/render/RenderSystem.h"

namespace waymark {

namespace {
// A frame longer than this (a breakpoint, a dragged window) counts as this long, so that one
// stall does not fling bodies through walls.
constexpr double kMaxFrameSeconds = 0.1;

// SDL starts the system's handler with the link as a single argument; no shell is involved.
bool OpenWithSdl(const std::string& url, std::string* error) {
#if defined(__unix__) && !defined(__ANDROID__) && !defined(__APPLE__)
    // There SDL starts xdg-open in a child process and reports success whether or not it exists.
    if (!Links::ProgramOnPath("xdg-open")) {
        if (error) *error = "no program to open links is installed (xdg-open)";
        return false;
    }
#endif
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    if (error) *error = SDL_GetError();
    return false;
}

// A loading screen for a load that takes a while: the bar drawn with scissored clears (no
// shader, no state of the renderer's touched), the line in the window's title.
class LoadingScreen {
public:
    LoadingScreen(GlContext& context, std::string title)
        : context_(context), title_(std::move(title)) {}
    void Show(std::string_view what, int percent, int width, int height) {
        const Uint64 now = SDL_GetTicks64();
        // A frame's worth of time between pictures: drawing must not slow the load down.
        if (percent < 100 && now - lastDraw_ < 33) return;
        lastDraw_ = now;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glClearColor(0.05f, 0.055f, 0.06f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        const int w = width / 2, h = std::max(6, height / 60), x = (width - w) / 2,
                  y = height / 2 - h / 2;
        auto rect = [](int rx, int ry, int rw, int rh, float grey) {
            glScissor(rx, ry, std::max(rw, 0), std::max(rh, 0));
            glClearColor(grey, grey, grey * 0.95f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT);
        };
        rect(x - 2, y - 2, w + 4, h + 4, 0.55f);
        rect(x, y, w, h, 0.1f);
        rect(x, y, w * percent / 100, h, 0.85f);
        glDisable(GL_SCISSOR_TEST);
        const std::string line =
            percent < 100 ? Concat(title_, " - ", what, ": ", percent, "%") : title_;
        SDL_SetWindowTitle(context_.window(), line.c_str());
        context_.SwapBuffers();
        SDL_PumpEvents();  // the window stays alive; the events wait for the next frame
    }

private:
    GlContext& context_;
    std::string title_;
    Uint64 lastDraw_ = 0;
};

// An input script's device lines, as the window's own events: pushed onto SDL's queue and taken
// off it at once by the window's event loop, so that they are handled before the frame's sample.
class SdlScriptRouter final : public ScriptDeviceRouter {
public:
    SdlScriptRouter(SdlInputBackend& input, std::function<void()> pump)
        : input_(input), pump_(std::move(pump)) {}
    bool Route(const DeviceScriptEvent& event) override {
        SDL_Event events[SdlInputBackend::kMaxScriptEvents];
        const int count = input_.ScriptEventsToSdl(event, events);
        if (count == 0) return false;  // nothing a device sends (the pointer log line)
        for (int i = 0; i < count; ++i)
            if (SDL_PushEvent(&events[i]) < 0)
                std::fprintf(stderr, "waymark play: an input script event was lost: %s\n",
                             SDL_GetError());
        pump_();
        return true;
    }

private:
    SdlInputBackend& input_;
    std::function<void()> pump_;
};
}  // namespace

int PlayInWindow(World& world, const WindowPlayOptions& playOptions) {
    std::string error;
    GlContext::Options options;
    options.title = playOptions.title;
    options.width = playOptions.width;
    options.height = playOptions.height;
    std::unique_ptr<GlContext> context = GlContext::Create(options, &error);
    if (!context) {
        std::fprintf(stderr, "cannot play in a window: %s\n", error.c_str());
        return 1;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        std::fprintf(stderr,
                     "cannot play in a window: no display (set DISPLAY or WAYLAND_DISPLAY; "
                     "SDL_VIDEODRIVER=offscreen plays without one, unseen)\n");
        return 1;
    }
    std::unique_ptr<GlRenderer> renderer = GlRenderer::Create(&error);
    if (!renderer) {
        std::fprintf(stderr, "cannot play in a window: %s\n", error.c_str());
        return 1;
    }
    RenderSystem& rs = world.EnsureSystem<RenderSystem>();
    int width = 0, height = 0;
    context->DrawableSize(width, height);
    rs.SetScreenSize(width, height);
    rs.SetBackend(renderer.get());
    SdlInputBackend input(world.EnsureSystem<InputSystem>(), context->window());
    input.SetMouseAsTouch(playOptions.mouseAsTouch);
    const Links::Handler previousLinks = Links::SetHandler(&OpenWithSdl);
    WindowConsole console(world, input);  // backquote or F1: the console; F3: the figures
    for (const std::string& watch : playOptions.watches) {
        std::string ignored;  // checked with the option already
        console.console().AddWatch(watch, ignored);
    }

    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    bool open = true;
    auto pump = [&] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) open = false;
            if (e.type == SDL_WINDOWEVENT) {
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    context->DrawableSize(width, height);
                    rs.SetScreenSize(width, height);
                }
            }
            if (console.HandleEvent(e)) continue;
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F5 && !e.key.repeat &&
                playOptions.onReloadKey)
                playOptions.onReloadKey();
            input.HandleEvent(e);
        }
    };
    // A long load (a level, a navigation mesh) shows a bar, besides what the command prints.
    LoadFeedback& feedback = world.EnsureSystem<LoadFeedback>();
    const LoadFeedback::Sink previousFeedback = feedback.sink();
    LoadingScreen loading(*context, playOptions.title);
    feedback.SetSink(
        [&](std::string_view what, int percent) {
            if (previousFeedback) previousFeedback(what, percent);
            loading.Show(what, percent, width, height);
        },
        feedback.after());
    InputSystem& inputSystem = world.EnsureSystem<InputSystem>();
    SdlScriptRouter router(input, pump);
    inputSystem.SetScriptRouter(&router);
    for (uint64_t frame = 0; open && !world.quitRequested(); ++frame) {
        if (playOptions.maxFrames && frame >= playOptions.maxFrames) break;
        pump();
        if (!open) break;
        if (playOptions.beforeFrame) playOptions.beforeFrame();
        const Uint64 now = SDL_GetPerformanceCounter();
        double dt = std::min(static_cast<double>(now - last) / frequency, kMaxFrameSeconds);
        if (playOptions.fixedFrameTime > 0.f) dt = playOptions.fixedFrameTime;
        if (playOptions.scriptFrameTime)
            if (const float t = playOptions.scriptFrameTime(world.time().frameCount + 1); t > 0.f)
                dt = t;
        last = now;
        world.Step(static_cast<float>(dt));  // draws through the backend at the end of the frame
        console.AfterFrame(width, height);
        if (playOptions.afterFrame) playOptions.afterFrame(world.time().frameCount);
        context->SwapBuffers();
    }
    inputSystem.SetScriptRouter(nullptr);
    feedback.SetSink(previousFeedback, feedback.after());
    rs.SetBackend(nullptr);
    Links::SetHandler(previousLinks);
    return 0;
}

}  // namespace waymark
