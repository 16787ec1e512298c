#pragma once
// The `waymark` command: subcommands dispatched from a table that each file adds to, and the
// pieces of `waymark run` that other subcommands and options build on.
//
// A new subcommand lives in its own file:
//
//     static int RunPlay(const std::vector<std::string>& args);
//     WAYMARK_SUBCOMMAND("play", "play GAME.json [options]", "play in a window", &RunPlay);
//
// A new option of `run` too; it may add hooks to the run (after each frame, at the end):
//
//     static bool ApplyShot(const std::string& value, RunContext& ctx, std::string& error);
//     WAYMARK_RUN_OPTION("--screenshot", "FRAME:FILE.png", "save a picture of a frame",
//     &ApplyShot);

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "waymark/platform/Platform.h"
#include "waymark/scenes/GameSession.h"

namespace waymark::app {

/// Exit statuses of every subcommand.
enum ExitCode : int {
    kExitOk = 0,         // a clean run, a quit, no problems
    kExitLoadError = 1,  // problems in level data or an input script (all printed)
    kExitUsage = 2,      // bad command line
    kExitFailed = 3,     // what was asked could not be done: a screenshot not taken or written,
                         // no display for a window, a file not written
};

/// True when `args` asks for help (--help or -h anywhere).
bool WantsHelp(const std::vector<std::string>& args);

struct Subcommand {
    const char* name;
    const char* usage;
    const char* summary;
    int (*run)(const std::vector<std::string>& args);
};
bool RegisterSubcommand(Subcommand command);
/// Registered subcommands, sorted by name.
std::vector<Subcommand> Subcommands();
/// Prints the usage of every subcommand to `out`.
void PrintUsage(FILE* out);

/// The options of `waymark run`.
struct RunOptions {
    std::string project;
    std::string scene;    // --scene NAME (name or path in the build order)
    int buildIndex = -1;  // --build-index N
    int frames = 600;     // --frames N
    float dt = 1.f / 60.f;
    bool framesSet = false;  // --frames or --dt given (play refuses --dt, stops on --frames)
    bool dtSet = false;
    uint64_t seed = 1;
    bool seedSet = false;  // --seed given: it wins over an input script's seed line
    std::string inputScript;
    std::optional<RuntimePlatform> platform;
    bool trace = false;
    bool touch = false;    // --touch: played on a touch screen (play: the mouse is a finger)
    bool showNav = false;  // --show-nav
    int screenshots = 0;   // --screenshot requests
    std::vector<std::string> watches;  // --watch values (a window shows them in a corner too)
};

/// One run: its options, the game, and hooks that options added.
struct RunContext {
    RunOptions options;
    std::unique_ptr<GameSession> session;
    /// After the starting scene has loaded, before the first frame.
    std::vector<std::function<void(RunContext&)>> beforeFirstFrame;
    /// After each frame, with its number.
    std::vector<std::function<void(RunContext&, uint64_t frame)>> afterFrame;
    /// After the last frame; a hook may raise exitCode.
    std::vector<std::function<void(RunContext&)>> afterRun;
    int exitCode = kExitOk;
};

/// An extra option of `run`. `valueName` null: a flag without value. `play` takes it too
/// when `forPlay` is set, and refuses it otherwise.
struct RunOption {
    const char* name;
    const char* valueName;
    const char* help;
    bool (*apply)(const std::string& value, RunContext& ctx, std::string& error);
    bool forPlay = false;
};
bool RegisterRunOption(RunOption option);

/// Prints the options of `run` with their defaults to `out`; `play` leaves out what does not
/// apply to a window.
void PrintRunOptions(FILE* out, bool forPlay);
/// The extra option called `name`, or nullptr.
const RunOption* FindRunOption(const std::string& name);
/// Reads `run`'s arguments (the project path first) into ctx; false with `error` on bad usage.
bool ParseRunArguments(const std::vector<std::string>& args, RunContext& ctx, std::string& error);
/// Opens and checks the project, applies seed, platform, trace and input script, and loads the
/// starting scene. Returns kExitOk when the game is ready to step, else the exit status.
int PrepareRun(RunContext& ctx);
/// Prints the progress of loads that take over a second on standard error.
void PrintLoadProgress(World& world);
/// Steps the frames of a prepared run headless, with the hooks; returns the exit status.
int RunFrames(RunContext& ctx);
/// After a run: prints each input script line that could not be played as written (an object
/// that was not there when its frame came) and makes the exit status kExitLoadError if any.
void FailOnScriptProblems(RunContext& ctx);

}  // namespace waymark::app

#define WAYMARK_APP_CAT_(a, b) a##b
#define WAYMARK_APP_CAT(a, b) WAYMARK_APP_CAT_(a, b)
#define WAYMARK_SUBCOMMAND(Name, Usage, Summary, Fn)                                   \
    [[maybe_unused]] static const bool WAYMARK_APP_CAT(waymarkSubcommand_, __LINE__) = \
        ::waymark::app::RegisterSubcommand({Name, Usage, Summary, Fn})
#define WAYMARK_RUN_OPTION(Name, ValueName, Help, Fn)                                 \
    [[maybe_unused]] static const bool WAYMARK_APP_CAT(waymarkRunOption_, __LINE__) = \
        ::waymark::app::RegisterRunOption({Name, ValueName, Help, Fn})
/// An option of `run` that `play` takes as well.
#define WAYMARK_RUN_AND_PLAY_OPTION(Name, ValueName, Help, Fn)                        \
    [[maybe_unused]] static const bool WAYMARK_APP_CAT(waymarkRunOption_, __LINE__) = \
        ::waymark::app::RegisterRunOption({Name, ValueName, Help, Fn, true})
