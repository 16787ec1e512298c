// waymark play: the game in a desktop window.

#include <cstdio>

#include "Command.h"
#include "waymark/audio/AudioSystem.h"
#include "waymark/render/gl/WindowPlayer.h"

namespace waymark::app {

namespace {

// Takes the options of `run` (scene, seed, platform, input script, trace); the frame count and
// frame time do not apply, since a window runs in real time until it closes. `--touch` makes the
// left mouse button a finger on the touch screen.
int RunPlay(const std::vector<std::string>& given) {
    std::vector<std::string> args;
    bool mouseAsTouch = false;
    for (const std::string& a : given) {
        if (a == "--touch")
            mouseAsTouch = true;
        else
            args.push_back(a);
    }
    RunContext ctx;
    std::string error;
    if (!ParseRunArguments(args, ctx, error)) {
        std::fprintf(stderr, "waymark play: %s\n", error.c_str());
        PrintUsage();
        return kExitUsage;
    }
    // A window plays through the sound device; headless runs stay silent.
    AudioSystem::SetDefaultOutput(AudioOutput::Device);
    if (int status = PrepareRun(ctx); status != kExitOk) return status;
    for (auto& hook : ctx.beforeFirstFrame)
        hook(ctx);
    WindowPlayOptions options;
    options.mouseAsTouch = mouseAsTouch;
    if (!ctx.session->project().settings.title.empty())
        options.title = ctx.session->project().settings.title;
    return PlayInWindow(ctx.session->world(), options);
}

}  // namespace

WAYMARK_SUBCOMMAND("play", "play GAME.json [--touch] [run options]", "play the game in a window",
                   &RunPlay);

}  // namespace waymark::app
