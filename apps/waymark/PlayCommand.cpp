// waymark play: the game in a desktop window.

#include <cstdio>
#include <string>

#include "Command.h"
#include "waymark/audio/AudioSystem.h"
#include "waymark/render/gl/WindowPlayer.h"
#include "waymark/scenes/SceneFileWatch.h"

namespace waymark::app {

namespace {

// "640x360": a window size in pixels, each side from 16 to 16384.
bool ParseSize(const std::string& s, int& width, int& height) {
    const size_t x = s.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= s.size()) return false;
    const std::string w = s.substr(0, x), h = s.substr(x + 1);
    if (w.find_first_not_of("0123456789") != std::string::npos || w.size() > 5 ||
        h.find_first_not_of("0123456789") != std::string::npos || h.size() > 5)
        return false;
    width = std::stoi(w);
    height = std::stoi(h);
    return width >= 16 && width <= 16384 && height >= 16 && height <= 16384;
}

// `--touch` makes the left mouse button a finger on the touch screen; `--size WxH` sets the
// window's size (the window option alone; everything else is run's).
int RunPlay(const std::vector<std::string>& given) {
    std::vector<std::string> args;
    WindowPlayOptions options;
    bool watchFiles = false;
    for (size_t i = 0; i < given.size(); ++i) {
        std::string a = given[i], value;
        if (a == "--watch-files") {
            watchFiles = true;
            continue;
        }
        const bool inlineValue = a.starts_with("--size=");
        if (a != "--size" && !inlineValue) {
            args.push_back(a);
            continue;
        }
        if (inlineValue)
            value = a.substr(7);
        else if (i + 1 < given.size())
            value = given[++i];
        if (!ParseSize(value, options.width, options.height)) {
            std::fprintf(stderr,
                         "waymark play: --size needs WIDTHxHEIGHT in pixels, such as 640x360\n");
            return kExitUsage;
        }
    }
    if (WantsHelp(args)) {
        std::printf(
            "usage: waymark play GAME.json [--touch] [options]\n"
            "Plays the game in a window (SDL2 + OpenGL) in real time, with the keyboard, mouse,\n"
            "gamepads and touches, until the window closes or the game quits. Needs a display.\n"
            "An input script's device lines become window events (the real input path); with\n"
            "--dt every frame steps by that time, so a scripted window run repeats exactly.\n"
            "Exit status: 0 closed or quit, 1 level data with problems, 2 bad usage, 3 no\n"
            "display or no OpenGL 3.3. Pictures of frames: waymark run --screenshot.\n\n");
        PrintRunOptions(stdout, true);
        std::printf("  %-28s %s\n", "--size WIDTHxHEIGHT", "the window's size (default 1280x720)");
        std::printf("  %-28s %s\n", "--watch-files",
                    "reload the scene when one of its files changes (F5 reloads it always)");
        return kExitOk;
    }
    // Offscreen pictures belong to `run`: a window shows what it draws.
    for (const std::string& a : args) {
        const std::string name = a.substr(0, a.find('='));
        const RunOption* extension = FindRunOption(name);
        if (extension && !extension->forPlay) {
            std::fprintf(stderr,
                         "waymark play: %s is an option of waymark run (a window shows what it "
                         "draws)\n",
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
    options.mouseAsTouch = ctx.options.touch;
    if (!ctx.session->project().settings.title.empty())
        options.title = ctx.session->project().settings.title;
    if (ctx.options.framesSet) options.maxFrames = static_cast<uint64_t>(ctx.options.frames);
    if (ctx.options.dtSet) options.fixedFrameTime = ctx.options.dt;
    options.watches = ctx.options.watches;
    options.afterFrame = [&ctx](uint64_t frame) {
        for (auto& hook : ctx.afterFrame)
            hook(ctx, frame);
    };
    // Hot reload: F5, and with --watch-files any change of a file the game was read from.
    SceneManager& scenes = ctx.session->scenes();
    options.onReloadKey = [&scenes] { scenes.Reload(); };
    SceneFileWatch watch(scenes);
    if (watchFiles) options.beforeFrame = [&watch] { watch.Poll(); };
    ctx.exitCode = PlayInWindow(ctx.session->world(), options) == 0 ? kExitOk : kExitFailed;
    FailOnScriptProblems(ctx);
    return ctx.exitCode;
}

}  // namespace

WAYMARK_SUBCOMMAND("play", "play GAME.json [--touch] [options]", "play the game in a window",
                   &waymark::app::RunPlay);

}  // namespace waymark::app
