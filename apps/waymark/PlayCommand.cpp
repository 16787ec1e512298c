// waymark play: the game in a desktop window.

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>

#include "Command.h"
#include "sdl_gl/WindowPlayer.h"
#include "waymark/app/InputScript.h"
#include "waymark/audio/AudioSystem.h"
#include "waymark/input/InputRecorder.h"
#include "waymark/input/ScriptedInput.h"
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

// The comment at the top of a recording: what was played and how to play it again.
std::string RecordingNote(const RunContext& ctx, int width, int height) {
    std::string note = "Recorded by waymark play from " + ctx.options.project;
    if (!ctx.options.scene.empty()) note += " --scene " + ctx.options.scene;
    if (ctx.options.buildIndex >= 0)
        note += " --build-index " + std::to_string(ctx.options.buildIndex);
    note += ", in a " + std::to_string(width) + "x" + std::to_string(height) + " window.";
    note += "\nReplay: waymark run " + ctx.options.project +
            (ctx.options.scene.empty() ? "" : " --scene " + ctx.options.scene) +
            (ctx.options.touch ? " --touch" : "") + " --input FILE";
    return note;
}

// `--touch` makes the left mouse button a finger on the touch screen; `--size WxH` sets the
// window's size and `--record FILE` writes the player's input as a script (the window's options
// alone; everything else is run's).
int RunPlay(const std::vector<std::string>& given) {
    std::vector<std::string> args;
    WindowPlayOptions options;
    bool watchFiles = false;
    std::string recordFile;
    bool sizeGiven = false;
    for (size_t i = 0; i < given.size(); ++i) {
        std::string a = given[i], value;
        if (a == "--watch-files") {
            watchFiles = true;
            continue;
        }
        if (a == "--record" || a.starts_with("--record=")) {
            if (a.size() > 8)
                recordFile = a.substr(9);
            else if (i + 1 < given.size())
                recordFile = given[++i];
            if (recordFile.empty()) {
                std::fprintf(stderr, "waymark play: --record needs a file to write\n");
                return kExitUsage;
            }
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
        sizeGiven = true;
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
        std::printf("  %-28s %s\n", "--record FILE",
                    "write what the player does as an input script (waymark run --input FILE "
                    "replays it)");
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
    // Opened before the game, so that a file that cannot be written costs no play.
    std::ofstream recordStream;
    if (!recordFile.empty()) {
        recordStream.open(recordFile, std::ios::binary | std::ios::trunc);
        if (!recordStream) {
            std::fprintf(stderr, "waymark play: cannot write the recording %s\n",
                         recordFile.c_str());
            return kExitFailed;
        }
    }
    if (int status = PrepareRun(ctx); status != kExitOk) return status;
    for (auto& hook : ctx.beforeFirstFrame)
        hook(ctx);
    std::unique_ptr<InputRecorder> recorder;
    if (recordStream.is_open())
        recorder = std::make_unique<InputRecorder>(
            ctx.session->world(), ctx.session->world().EnsureSystem<InputSystem>(), recordStream,
            ctx.options.seed, RecordingNote(ctx, options.width, options.height));
    // A script played while recording: its device lines come back as the window's events, its
    // other lines (calls, logs) are kept as they are.
    auto* player = ctx.session->world().GetSystem<InputScriptPlayer>();
    if (player && recorder)
        player->SetCommandObserver([&recorder](const InputScript::Command& c) {
            // The recording ends with its own quit line, at the last frame.
            if (c.verb == "quit") return;
            if (c.verb == "pointer" || !IsDeviceScriptVerb(c.verb)) recorder->WriteCommand(c.text);
        });
    // A recording plays in a window of the size it was made in.
    if (player && player->script().screen() && !sizeGiven)
        std::tie(options.width, options.height) = *player->script().screen();
    if (player && player->script().hasFrameTimes())
        options.scriptFrameTime = [player](uint64_t frame) {
            return player->script().FrameTime(frame, 0.f);
        };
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
    if (player) player->SetCommandObserver(nullptr);
    if (recorder) {
        recorder->Finish();
        if (!recordStream.flush())
            std::fprintf(stderr, "waymark play: the recording %s was not written whole\n",
                         recordFile.c_str());
    }
    FailOnScriptProblems(ctx);
    return ctx.exitCode;
}

}  // namespace

WAYMARK_SUBCOMMAND("play", "play GAME.json [--touch] [options]", "play the game in a window",
                   &waymark::app::RunPlay);

}  // namespace waymark::app
