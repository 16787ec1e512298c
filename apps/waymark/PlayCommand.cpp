#include "PlayCommand.h"

#include "Command.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "waymark/core/World.h"
#include "waymark/input/InputSystem.h"
#include "waymark/input/SdlInputBackend.h"
#include "waymark/render/RenderSystem.h"
#include "waymark/render/gl/GlContext.h"
#include "waymark/render/gl/GlRenderer.h"

namespace waymark {

namespace {
// A frame longer than this (a breakpoint, a dragged window) counts as this long, so that one
// stall does not fling bodies through walls.
constexpr double kMaxFrameSeconds = 0.1;
}  // namespace

int PlayInWindow(World& world, const std::string& title) {
    std::string error;
    GlContext::Options options;
    options.title = title.empty() ? "Waymark" : title;
    std::unique_ptr<GlContext> context = GlContext::Create(options, &error);
    if (!context) {
        std::fprintf(stderr, "waymark play: %s\n", error.c_str());
        return 1;
    }
    std::unique_ptr<GlRenderer> renderer = GlRenderer::Create(&error);
    if (!renderer) {
        std::fprintf(stderr, "waymark play: %s\n", error.c_str());
        return 1;
    }
    RenderSystem& rs = world.EnsureSystem<RenderSystem>();
    int width = 0, height = 0;
    context->DrawableSize(width, height);
    rs.SetScreenSize(width, height);
    rs.SetBackend(renderer.get());
    SdlInputBackend input(world.EnsureSystem<InputSystem>(), context->window());

    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    bool open = true;
    while (open && !world.quitRequested()) {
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
            input.HandleEvent(e);
        }
        if (!open) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt = std::min(static_cast<double>(now - last) / frequency, kMaxFrameSeconds);
        last = now;
        world.Step(static_cast<float>(dt));  // draws through the backend at the end of the frame
        context->SwapBuffers();
    }
    rs.SetBackend(nullptr);
    return 0;
}

namespace app {
namespace {

// Takes the options of `run` (scene, seed, platform, input script, trace); the frame count and
// frame time do not apply, since a window runs in real time until it closes.
int RunPlay(const std::vector<std::string>& args) {
    RunContext ctx;
    std::string error;
    if (!ParseRunArguments(args, ctx, error)) {
        std::fprintf(stderr, "waymark play: %s\n", error.c_str());
        PrintUsage();
        return kExitUsage;
    }
    if (int status = PrepareRun(ctx); status != kExitOk) return status;
    for (auto& hook : ctx.beforeFirstFrame)
        hook(ctx);
    return PlayInWindow(ctx.session->world(), ctx.session->project().settings.title);
}

}  // namespace

WAYMARK_SUBCOMMAND("play", "play GAME.json [run options]", "play the game in a window", &RunPlay);

}  // namespace app

}  // namespace waymark
