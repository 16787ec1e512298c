// The web player: `waymark play` for a page. The browser owns the frame loop, so the game steps
// from Emscripten's main loop (one frame per animation frame) instead of the desktop player's
// own loop; the window is the page's canvas, the log goes to the page (index.html shows it and
// keeps it for tests), and the arguments come from the page (the game, --touch on touch screens).

#include <emscripten.h>
#include <emscripten/html5.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Command.h"
#include "waymark/audio/AudioSystem.h"
#include "waymark/core/Log.h"
#include "waymark/core/World.h"
#include "waymark/input/InputSystem.h"
#include "waymark/input/SdlInputBackend.h"
#include "waymark/reflect/TypeRegistry.h"
#include "waymark/render/RenderSystem.h"
#include "sdl_gl/GlContext.h"
#include "sdl_gl/GlRenderer.h"
#include "sdl_gl/WindowConsole.h"

namespace waymark::app {

namespace {
std::vector<Subcommand>& Table() {
    static std::vector<Subcommand> table;
    return table;
}
}  // namespace

bool RegisterSubcommand(Subcommand command) {
    Table().push_back(command);
    return true;
}

std::vector<Subcommand> Subcommands() {
    return Table();
}

void PrintUsage(FILE* out) {
    std::fprintf(out, "usage: the page passes GAME.json [--touch] [run options]\n");
}

}  // namespace waymark::app

namespace waymark {
namespace {

using namespace waymark::app;

// A frame longer than this (a tab in the background) counts as this long, as on the desktop.
constexpr double kMaxFrameSeconds = 0.1;

struct WebPlayer {
    RunContext ctx;
    std::unique_ptr<GlContext> context;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<SdlInputBackend> input;
    std::unique_ptr<WindowConsole> console;
    int width = 0, height = 0;
    double last = 0;
    // Frame figures for the page: the time the engine spends on a frame (stepping and issuing
    // the drawing), summed over 60 frames between reports.
    double workSum = 0, workMax = 0;
    int workFrames = 0;
    uint64_t frames = 0;
    bool finished = false;
};

WebPlayer* gPlayer = nullptr;

void Finish(WebPlayer& p, const char* why) {
    if (p.finished) return;
    p.finished = true;
    emscripten_cancel_main_loop();
    FailOnScriptProblems(p.ctx);
    Log::Info(Concat("web: the game ended (", why, "), status ", p.ctx.exitCode));
    EM_ASM(
        {
            if (Module.onGameEnd) Module.onGameEnd($0);
        },
        p.ctx.exitCode);
}

void Frame(void* arg) {
    WebPlayer& p = *static_cast<WebPlayer*>(arg);
    World& world = p.ctx.session->world();
    RenderSystem& rs = world.EnsureSystem<RenderSystem>();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                          e.window.event == SDL_WINDOWEVENT_RESIZED)) {
            p.context->DrawableSize(p.width, p.height);
            rs.SetScreenSize(p.width, p.height);
        }
        if (p.console->HandleEvent(e)) continue;
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F5 && !e.key.repeat)
            p.ctx.session->scenes().Reload();
        p.input->HandleEvent(e);
    }
    const double now = emscripten_get_now();
    double dt = std::min((now - p.last) / 1000.0, kMaxFrameSeconds);
    if (p.ctx.options.dtSet) dt = p.ctx.options.dt;
    p.last = now;
    world.Step(static_cast<float>(dt));
    p.console->AfterFrame(p.width, p.height);
    for (auto& hook : p.ctx.afterFrame)
        hook(p.ctx, world.time().frameCount);
    const double work = emscripten_get_now() - now;
    ++p.frames;
    // The page (and a test) can tell how many frames the game has stepped.
    EM_ASM({ Module.gameFrames = $0; }, static_cast<double>(p.frames));
    if (p.frames == 1)
        // The page's clock starts when the page is opened: this is the time to the first frame.
        Log::Info(
            Concat("web: first frame at ", static_cast<int>(now), " ms, ", p.width, "x", p.height));
    p.workSum += work;
    p.workMax = std::max(p.workMax, work);
    if (++p.workFrames == 60) {
        EM_ASM(
            {
                if (Module.onFrameFigures) Module.onFrameFigures($0, $1, $2);
            },
            p.workSum / p.workFrames, p.workMax, static_cast<double>(p.frames));
        p.workSum = p.workMax = 0;
        p.workFrames = 0;
    }
    if (world.quitRequested())
        Finish(p, "quit");
    else if (p.ctx.options.framesSet && p.frames >= static_cast<uint64_t>(p.ctx.options.frames))
        Finish(p, "frames");
}

int Start(const std::vector<std::string>& args) {
    auto player = std::make_unique<WebPlayer>();
    WebPlayer& p = *player;
    std::string error;
    if (!ParseRunArguments(args, p.ctx, error)) {
        std::fprintf(stderr, "waymark web: %s\n", error.c_str());
        return kExitUsage;
    }
    AudioSystem::SetDefaultOutput(AudioOutput::Device);
    if (int status = PrepareRun(p.ctx); status != kExitOk) return status;
    for (auto& hook : p.ctx.beforeFirstFrame)
        hook(p.ctx);

    GlContext::Options options;
    if (!p.ctx.session->project().settings.title.empty())
        options.title = p.ctx.session->project().settings.title;
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    options.width = std::max(16, static_cast<int>(cssWidth));
    options.height = std::max(16, static_cast<int>(cssHeight));
    p.context = GlContext::Create(options, &error);
    if (!p.context) {
        std::fprintf(stderr, "waymark web: cannot draw: %s\n", error.c_str());
        return kExitFailed;
    }
    p.renderer = GlRenderer::Create(&error);
    if (!p.renderer) {
        std::fprintf(stderr, "waymark web: cannot draw: %s\n", error.c_str());
        return kExitFailed;
    }
    World& world = p.ctx.session->world();
    RenderSystem& rs = world.EnsureSystem<RenderSystem>();
    p.context->DrawableSize(p.width, p.height);
    rs.SetScreenSize(p.width, p.height);
    rs.SetBackend(p.renderer.get());
    p.input =
        std::make_unique<SdlInputBackend>(world.EnsureSystem<InputSystem>(), p.context->window());
    p.console = std::make_unique<WindowConsole>(world, *p.input);
    for (const std::string& watch : p.ctx.options.watches)
        (void)p.console->console().AddWatch(watch);  // checked with the option already
    p.last = emscripten_get_now();
    gPlayer = player.release();  // lives as long as the page
    // 0: at the browser's animation frame rate. 0: return, leaving the page to run the loop.
    emscripten_set_main_loop_arg(&Frame, gPlayer, 0, 0);
    return kExitOk;
}

}  // namespace
}  // namespace waymark

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) args = {WAYMARK_DEMO_PROJECT};
    // Touch screens: the page sees them; every key and pointer stays on the canvas.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    const int status = waymark::Start(args);
    if (status != waymark::app::kExitOk) {
        std::fprintf(stderr, "waymark web: the game did not start (status %d)\n", status);
        EM_ASM(
            {
                if (Module.onGameEnd) Module.onGameEnd($0);
            },
            status);
    }
    return status;
}
