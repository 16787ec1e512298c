// waymark run: the game headless, with a fixed frame time, a seed and an optional input script;
// every log line is printed as "[frame N] LEVEL text".

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "Command.h"
#include "waymark/app/InputScript.h"
#include "waymark/core/Log.h"
#include "waymark/core/Random.h"
#include "waymark/input/InputSystem.h"
#include "waymark/reflect/TypeRegistry.h"
#include "waymark/render/RenderSystem.h"

namespace waymark::app {

namespace {

// Reads the command line of a headless run, prepares the game and steps it frame by frame. Control
// goes through ParseRunArguments, PrepareRun and RunFrames in that order, and one RunContext
// carries the options, session, hooks and exit code between them. Options registered by other
// files collect in a list here; applying one may add hooks to the context. The play command shares
// the parsing, the preparation and the script check, but steps its frames in a window instead of
// RunFrames.
std::vector<RunOption>& Extensions() {
    // A function-local static is built on first use, so options that register during static
    // initialisation find a constructed list, whichever file is initialised first.
    static std::vector<RunOption> options;
    return options;
}

// The options `run` knows itself; with a value unless marked.
struct Builtin {
    const char* name;
    bool takesValue;
};
// A new built-in option needs a row here, a branch in ApplyBuiltin and a line in PrintRunOptions.
// With the row alone it would be accepted and do nothing, since ApplyBuiltin returns true for a
// name it has no branch for.
constexpr Builtin kBuiltins[] = {{"--scene", true},    {"--build-index", true}, {"--frames", true},
                                 {"--dt", true},       {"--seed", true},        {"--input", true},
                                 {"--platform", true}, {"--trace", false},      {"--touch", false}};

bool ParseUnsigned(const std::string& s, uint64_t& out) {
    // Nineteen digits give at most 9999999999999999999, which fits in 64 bits, so strtoull cannot
    // overflow. The digit check also refuses "-1", which strtoull would take and wrap to a huge
    // number.
    if (s.empty() || s.size() > 19 || s.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::strtoull(s.c_str(), nullptr, 10);
    return true;
}

// Stores one built-in option in o. The failing returns use the comma operator: the message is
// assigned to error, then false is returned.
bool ApplyBuiltin(const std::string& name, const std::string& value, RunOptions& o,
                  std::string& error) {
    uint64_t u = 0;
    if (name == "--scene") {
        if (value.empty()) return error = "--scene needs a scene name or path", false;
        o.scene = value;
    } else if (name == "--build-index") {
        if (!ParseUnsigned(value, u) || u > 100000)
            return error = "--build-index needs a number 0 or more", false;
        o.buildIndex = static_cast<int>(u);
    } else if (name == "--frames") {
        // The upper limit keeps the cast to int in range. Zero is allowed: RunFrames then steps
        // nothing but still calls the hooks for before the first frame and after the run.
        if (!ParseUnsigned(value, u) || u > 100000000)
            return error = "--frames needs a number 0 or more", false;
        o.frames = static_cast<int>(u);
        o.framesSet = true;
    } else if (name == "--dt") {
        char* end = nullptr;
        double d = std::strtod(value.c_str(), &end);
        // The end pointer must reach the end of the text, so "0.02s" is refused. strtod also reads
        // "nan" and "inf", hence the isfinite test.
        if (value.empty() || end != value.c_str() + value.size() || !std::isfinite(d) || d <= 0.0 ||
            d > 1.0)
            return error = "--dt needs seconds above 0 and at most 1", false;
        o.dt = static_cast<float>(d);
        o.dtSet = true;
    } else if (name == "--seed") {
        if (!ParseUnsigned(value, u)) return error = "--seed needs a number 0 or more", false;
        o.seed = u;
        o.seedSet = true;
    } else if (name == "--input") {
        if (value.empty()) return error = "--input needs a script file", false;
        o.inputScript = value;
    } else if (name == "--platform") {
        RuntimePlatform p;
        // "other" is refused before the lookup, so it gets the same message as an unknown name. p
        // has no value until FromName succeeds.
        if (value == "other" || !Platform::FromName(value, p))
            return error = "--platform needs one of windows, macos, linux, android, ios, editor",
                   false;
        o.platform = p;
    } else if (name == "--trace") {
        o.trace = true;
    } else if (name == "--touch") {
        o.touch = true;
    }
    return true;
}

void PrintRunUsage() {
    std::fprintf(stderr, "usage: waymark run GAME.json [options]   (waymark run --help)\n");
}

int Run(const std::vector<std::string>& args) {
    if (WantsHelp(args)) {
        std::printf(
            "usage: waymark run GAME.json [options]\n"
            "Runs the game headless with a fixed frame time, printing every log line as\n"
            "\"[frame N] LEVEL text\". Exit status: 0 a clean run or a quit, 1 level data or an\n"
            "input script with problems, 2 bad usage, 3 a screenshot not taken or written.\n\n");
        PrintRunOptions(stdout, false);
        return kExitOk;
    }
    RunContext ctx;
    std::string error;
    if (!ParseRunArguments(args, ctx, error)) {
        std::fprintf(stderr, "waymark run: %s\n", error.c_str());
        PrintRunUsage();
        return kExitUsage;
    }
    // Only a hint, the run goes on. It has to follow parsing, because both fields belong to
    // registered options, which are applied at the end of ParseRunArguments.
    if (ctx.options.showNav && ctx.options.screenshots == 0)
        std::fprintf(stderr,
                     "waymark run: --show-nav draws into screenshots (--screenshot "
                     "FRAME:FILE.png); waymark play shows it in a window\n");
    int status = PrepareRun(ctx);
    if (status != kExitOk) return status;
    return RunFrames(ctx);
}

}  // namespace

bool WantsHelp(const std::vector<std::string>& args) {
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") return true;
    return false;
}

void PrintRunOptions(FILE* out, bool forPlay) {
    // The defaults are read from a fresh RunOptions, so the help follows the header when they
    // change. Only the words "1/60" in the --dt line are fixed text.
    const RunOptions defaults;
    char frameTime[64];
    std::snprintf(frameTime, sizeof frameTime, "frame time in seconds (default %g, 1/60)",
                  static_cast<double>(defaults.dt));
    const std::string frames =
        forPlay ? std::string("stop after N frames (default: until the window closes)")
                : "frames to run (default " + std::to_string(defaults.frames) + ")";
    struct Line {
        std::string option;
        std::string help;
    };
    std::vector<Line> lines = {
        {"--scene NAME", "start from this scene, by name or path (default: build index 0)"},
        {"--build-index N", "start from this build index (default 0)"},
        {"--frames N", frames},
        {"--seed N", "seed of the random numbers (default " + std::to_string(defaults.seed) + ")"},
        {"--input SCRIPT", "play an input script of timed events (default: none)"},
        {"--platform NAME",
         "run as windows, macos, linux, android, ios or editor (default: this machine)"},
        {"--trace", "also log every event list raised and every operation called"},
        {"--touch", forPlay ? "play on a touch screen: the left mouse button is a finger"
                            : "run as on a touch screen (touches come from the script)"},
    };
    // Position 3 is right after --scene, --build-index and --frames. Adding or moving a line above
    // --frames means changing this offset in both branches.
    if (forPlay)
        lines.insert(lines.begin() + 3,
                     Line{"--dt SECONDS", "step every frame by this time (default: the clock)"});
    else
        lines.insert(lines.begin() + 3, Line{"--dt SECONDS", frameTime});
    for (const RunOption& o : Extensions())
        if (!forPlay || o.forPlay)
            lines.push_back(
                {Concat(o.name, o.valueName ? " " : "", o.valueName ? o.valueName : ""), o.help});
    std::fprintf(out, "options:\n");
    for (const Line& l : lines)
        std::fprintf(out, "  %-28s %s\n", l.option.c_str(), l.help.c_str());
}

// The pointer leads into the vector of options, so it is good only until another option is
// registered.
const RunOption* FindRunOption(const std::string& name) {
    for (const RunOption& o : Extensions())
        if (name == o.name) return &o;
    return nullptr;
}

// The returned true initialises the static bool of the WAYMARK_RUN_OPTION macros, which is what
// makes the registration run at start-up. The entry keeps bare char pointers, so its strings must
// live as long as the program, as literals do.
bool RegisterRunOption(RunOption option) {
    Extensions().push_back(option);
    return true;
}

// Built-in options are stored as they are met, so the last of a repeated option wins. Registered
// ones are only collected in the loop and applied after the checks on the whole line.
bool ParseRunArguments(const std::vector<std::string>& args, RunContext& ctx, std::string& error) {
    std::vector<std::pair<const RunOption*, std::string>> extensions;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        if (!arg.starts_with("--")) {
            if (!ctx.options.project.empty())
                return error = "unexpected argument \"" + arg + "\"", false;
            ctx.options.project = arg;
            continue;
        }
        std::string value;
        bool inlineValue = false;
        // The split is at the first '=', so --input=a=b.txt gives the name --input and the value
        // a=b.txt.
        if (size_t eq = arg.find('='); eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        const Builtin* builtin = nullptr;
        for (const Builtin& b : kBuiltins)
            if (arg == b.name) builtin = &b;
        const RunOption* extension = nullptr;
        for (const RunOption& o : Extensions())
            if (arg == o.name) extension = &o;
#ifdef WAYMARK_HEADLESS
        // Tested before the unknown-option check, so the user reads the reason even if neither
        // name is registered in this build.
        if (arg == "--screenshot" || arg == "--show-nav")
            return error = arg +
                           " draws with OpenGL, which waymark-headless leaves out; use waymark "
                           "run",
                   false;
#endif
        if (!builtin && !extension) {
            std::vector<std::string> names;
            for (const Builtin& b : kBuiltins)
                names.push_back(b.name);
            for (const RunOption& o : Extensions())
                names.push_back(o.name);
            std::string near = TypeRegistry::Nearest(arg, names);
            return error = "unknown option \"" + arg + "\"" +
                           (near.empty() ? std::string() : "; did you mean \"" + near + "\"?"),
                   false;
        }
        const bool takesValue = builtin ? builtin->takesValue : extension->valueName != nullptr;
        if (takesValue && !inlineValue) {
            // The next argument is taken as the value whatever it looks like: in "--scene --trace"
            // the scene name is "--trace" and tracing stays off.
            if (i + 1 >= args.size()) return error = arg + " needs a value", false;
            value = args[++i];
        } else if (!takesValue && inlineValue) {
            return error = arg + " takes no value", false;
        }
        if (builtin) {
            if (!ApplyBuiltin(arg, value, ctx.options, error)) return false;
        } else {
            extensions.emplace_back(extension, value);
        }
    }
    if (ctx.options.project.empty()) return error = "which game? give its GAME.json", false;
    // buildIndex is -1 until the option is given, so --build-index 0 together with --scene is
    // refused too.
    if (!ctx.options.scene.empty() && ctx.options.buildIndex >= 0)
        return error = "give --scene or --build-index, not both", false;
    // Extension options last, so that they see the whole of the built-in options.
    for (auto& [option, value] : extensions)
        if (!option->apply(value, ctx, error)) {
            // An apply function may return false without a message; this one then names the
            // option.
            if (error.empty()) error = std::string("bad value for ") + option->name;
            return false;
        }
    return true;
}

namespace {
// The log is handed the address of this sink in PrepareRun and uses it after that function
// returns, so it must not be a local.
StdoutLogSink gStdout;
}

int PrepareRun(RunContext& ctx) {
    // Added first, so that problems in the script and the project are printed as log lines too.
    Log::AddSink(&gStdout);
    Log::SetTraceEnabled(ctx.options.trace);
    Log::SetFrame(0);
    // The script first: a recording's seed line is the seed of the whole run.
    std::optional<InputScript> script;
    // A script can change two options. With the default of 600 frames, one that quits at frame 900
    // raises the count to 900; one that quits at 300 leaves 600, and the quit ends the loop early.
    if (!ctx.options.inputScript.empty()) {
        script.emplace();
        std::vector<InputScriptError> errors;
        if (!script->Load(ctx.options.inputScript, errors)) {
            for (const auto& e : errors)
                Log::Error(e.ToString(ctx.options.inputScript));
            return kExitLoadError;
        }
        // The script's seed is written back to the options because play's recorder reads it from
        // there as well.
        if (script->seed() && !ctx.options.seedSet) ctx.options.seed = *script->seed();
        // A script that quits runs until it does, unless --frames says otherwise.
        if (!ctx.options.framesSet && script->quitFrame() > uint64_t(ctx.options.frames))
            ctx.options.frames =
                static_cast<int>(std::min<uint64_t>(script->quitFrame(), 100000000));
    }
    // The session's world holds the application's values: the seed and the platform go there.
    ctx.session = std::make_unique<GameSession>();
    // Seed, platform and touch screen are set before Open and Start, so whatever runs during
    // loading already sees them.
    Random::Global().Seed(ctx.options.seed);
    if (ctx.options.platform) Platform::SetOverride(*ctx.options.platform);
    // Only a command that says so has a touch screen; otherwise the runtime decides (phones).
    if (ctx.options.touch) Platform::SetTouchScreen(true);
    LevelReport report;
    PrintLoadProgress(ctx.session->world());
    if (!ctx.session->Open(ctx.options.project, report)) {
        for (const auto& line :
             report.PlacedLines(std::filesystem::path(ctx.options.project).parent_path()))
            Log::Error(line);
        return kExitLoadError;
    }
    World& world = ctx.session->world();
    const ProjectFile& project = ctx.session->project();
    int start = 0;
    if (!ctx.options.scene.empty()) {
        // Scene names and the number of scenes are known only once the project is open, which is
        // why these two usage errors are found here and not in ParseRunArguments.
        start = project.IndexOf(ctx.options.scene);
        if (start < 0) {
            std::string names;
            for (const auto& s : project.scenes)
                names += (names.empty() ? "" : ", ") + s.name;
            std::fprintf(stderr, "waymark run: --scene \"%s\" is not in the build order (%s)\n",
                         ctx.options.scene.c_str(), names.c_str());
            return kExitUsage;
        }
    } else if (ctx.options.buildIndex >= 0) {
        start = ctx.options.buildIndex;
        // With three scenes the indices 0 to 2 pass, and 3 is refused with the range in the
        // message.
        if (start >= static_cast<int>(project.scenes.size())) {
            std::fprintf(stderr,
                         "waymark run: --build-index %d is outside the build order (0 to %zu)\n",
                         start, project.scenes.size() - 1);
            return kExitUsage;
        }
    }
    // The script runs first at the start of each frame, after the scene services' loads (so it
    // is added before the input system, whose sample must see the frame's device lines).
    if (script) {
        // Copied out first, because the next line moves the script into the player.
        const auto screen = script->screen();
        world.AddSystem<InputScriptPlayer>().Play(std::move(*script));
        // A recording's screen is the window it was made in: positions and the interface's
        // layout are that size's.
        if (screen) {
            world.EnsureSystem<InputSystem>().SetScreenSize(
                Vec2(float(screen->first), float(screen->second)));
            world.EnsureSystem<RenderSystem>().SetScreenSize(screen->first, screen->second);
        }
    }
    // The starting scene loads last, when the script player and the screen size are already in
    // place.
    if (!ctx.session->Start(start, report)) {
        for (const auto& line :
             report.PlacedLines(std::filesystem::path(ctx.options.project).parent_path()))
            Log::Error(line);
        return kExitLoadError;
    }
    return kExitOk;
}

void FailOnScriptProblems(RunContext& ctx) {
    const auto* player = ctx.session->world().GetSystem<InputScriptPlayer>();
    if (!player || player->problems().empty()) return;
    for (const auto& p : player->problems())
        Log::Error(p.ToString(ctx.options.inputScript));
    // Only a clean status is replaced, so a kExitFailed set by a hook stays.
    if (ctx.exitCode == kExitOk) ctx.exitCode = kExitLoadError;
}

int RunFrames(RunContext& ctx) {
    for (auto& hook : ctx.beforeFirstFrame)
        hook(ctx);
    World& world = ctx.session->world();
    const auto* player = world.GetSystem<InputScriptPlayer>();
    // The quit is tested before each step, so the frame that asks for it is finished and its
    // afterFrame hooks still run.
    for (int i = 0; i < ctx.options.frames && !world.quitRequested(); ++i) {
        // A recording's dt lines give each frame the time it had in the window.
        const uint64_t frame = world.time().frameCount + 1;
        // frameCount + 1 is the number of the frame about to be stepped, the same number the hooks
        // get from frameCount afterwards. Without a script each frame takes options.dt.
        ctx.session->Step(player ? player->script().FrameTime(frame, ctx.options.dt)
                                 : ctx.options.dt);
        for (auto& hook : ctx.afterFrame)
            hook(ctx, world.time().frameCount);
    }
    // These hooks run before the two checks below, which change the exit code only while it is
    // kExitOk.
    for (auto& hook : ctx.afterRun)
        hook(ctx);
    // A scene that failed to load while running is a load error too.
    if (!ctx.session->scenes().failures().ok() && ctx.exitCode == kExitOk)
        ctx.exitCode = kExitLoadError;
    FailOnScriptProblems(ctx);
    // Removed last, since FailOnScriptProblems still logs through it.
    Log::RemoveSink(&gStdout);
    return ctx.exitCode;
}

}  // namespace waymark::app

// Run is in an unnamed namespace, whose names can still be reached through waymark::app within
// this file, so the table can take its address from out here.
WAYMARK_SUBCOMMAND("run", "run GAME.json [--scene NAME | --build-index N] [options]",
                   "run headless, printing the log (waymark run --help)", &waymark::app::Run);
