// waymark play: the game in a desktop window.

#include <cstdio>

#include "Command.h"
#include "waymark/audio/AudioSystem.h"
#include "waymark/render/gl/WindowPlayer.h"

namespace waymark::app {

namespace {

// `--touch` makes the left mouse button a finger on the touch screen.
int RunPlay(const std::vector<std::string>& args) {
    if (WantsHelp(args)) {
        std::printf(
            "usage: waymark play GAME.json [--touch] [options]\n"
            "Plays the game in a window (SDL2 + OpenGL) in real time, with the keyboard, mouse,\n"
            "gamepads and touches, until the window closes or the game quits. Needs a display.\n"
            "Exit status: 0 closed or quit, 1 level data with problems, 2 bad usage, 3 no\n"
            "display or no OpenGL 3.3. Pictures of frames: waymark run --screenshot.\n\n");
        PrintRunOptions(stdout, true);
        return kExitOk;
    }
    // A window runs in real time: a fixed frame time and offscreen pictures belong to `run`.
    for (const std::string& a : args) {
        const std::string name = a.substr(0, a.find('='));
        const RunOption* extension = FindRunOption(name);
        if (name == "--dt" || (extension && !extension->forPlay)) {
            std::fprintf(stderr,
                         "waymark play: %s is an option of waymark run (a window runs in real "
                         "time and shows what it draws)\n",
                         name.c_str());
            return kExitUsage;
        }
    }
    RunContext ctx;
    std::string error;
    if (!ParseRunArguments(args, ctx, error)) {
        std::fprintf(stderr, "waymark play: %s\n", error.c_str());
        std::fprintf(stderr, "usage: waymark play GAME.json [options]   (waymark play --help)\n");
        return kExitUsage;
    }
    // A window plays through the sound device; headless runs stay silent.
    AudioSystem::SetDefaultOutput(AudioOutput::Device);
    if (int status = PrepareRun(ctx); status != kExitOk) return status;
    for (auto& hook : ctx.beforeFirstFrame)
        hook(ctx);
    WindowPlayOptions options;
    options.mouseAsTouch = ctx.options.touch;
    if (!ctx.session->project().settings.title.empty())
        options.title = ctx.session->project().settings.title;
    if (ctx.options.framesSet) options.maxFrames = static_cast<uint64_t>(ctx.options.frames);
    return PlayInWindow(ctx.session->world(), options) == 0 ? kExitOk : kExitFailed;
}

}  // namespace

WAYMARK_SUBCOMMAND("play", "play GAME.json [--touch] [options]", "play the game in a window",
                   &waymark::app::RunPlay);

}  // namespace waymark::app
