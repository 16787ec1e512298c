// Runs the built `waymark` program, as designers and `make run` do, and checks what it prints and
// its exit status.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/RunWaymark.h"
#include "waymark/nav/NavDebugView.h"
#include "waymark/render/Texture.h"

namespace waymark::test {
namespace {

using Result = WaymarkRun;

// Runs one of the built programs through the shell and hands back its exit status and output for
// the tests to check. The working directory defaults to the source tree, so relative paths such as
// demo/game.json resolve there. `args` is pasted in unquoted, so the shell splits it into words.
// `program` picks the full or the headless build.
Result Waymark(const std::string& args, const std::string& cwd = WAYMARK_SOURCE_DIR,
               const char* program = "waymark", const std::string& env = "") {
    // The `&&` keeps the program from starting in the wrong directory when `cd` fails. `env` sits
    // right before the program, so it can hold assignments ("SDL_VIDEODRIVER=offscreen") that last
    // for this one command, or a prefix command such as "env -u DISPLAY".
    return RunCommand("cd '" + cwd + "' && " + env + " '" WAYMARK_BINARY_DIR "/apps/waymark/" +
                      program + "' " + args);
}

TEST(CommandTest, NoArgumentsPlaysTheWalkthroughFromTheTitleToQuit) {
    Result r = Waymark("");
    EXPECT_EQ(r.status, 0) << r.output;
    // The walkthrough plays the game from the title to the ending and quits on the title.
    EXPECT_TRUE(r.Has("[frame 2] INFO Title screen")) << r.output;
    // From here on the lines are matched without a frame number, so a change in the walkthrough's
    // pacing does not break the test.
    EXPECT_TRUE(r.Has("INFO Lodge: in the yard")) << r.output;
    EXPECT_TRUE(r.Has("INFO Ending screen")) << r.output;
    EXPECT_TRUE(r.Has("INFO Quit pressed")) << r.output;
    // A desktop plays with desktop controls.
    EXPECT_TRUE(r.Has("INFO Running on a PC or Mac platform.")) << r.output;
    EXPECT_FALSE(r.Has("Running on a mobile platform.")) << r.output;
}

// Runs the same command twice and compares the whole output, then checks a few landmarks so that
// two equally wrong runs cannot pass.
TEST(CommandTest, RunWithScriptTracePlatformAndSeedIsRepeatable) {
    // The limit of 500 frames is only a backstop: the script itself quits at frame 60.
    const std::string args =
        "run demo/game.json --platform windows --seed 7 --dt 0.02 --frames 500 "
        "--input demo/input/demo.txt --trace";
    Result a = Waymark(args), b = Waymark(args);
    EXPECT_EQ(a.status, 0) << a.output;
    EXPECT_EQ(a.output, b.output);
    EXPECT_TRUE(a.Has("[frame 2] INFO Title screen")) << a.output;
    EXPECT_TRUE(a.Has("[frame 2] TRACE raise Begin.OnStart.customEvent")) << a.output;
    // The call is traced in frame 30 and the new level's first line is expected in frame 31: a
    // level load takes effect in the following frame, not in the middle of the one that asked for
    // it.
    EXPECT_TRUE(a.Has("[frame 30] TRACE call GameManager.LevelManager.LoadLevel \"Hall\""))
        << a.output;
    EXPECT_TRUE(a.Has("[frame 31] INFO Hall: the end of the demo")) << a.output;
    EXPECT_FALSE(a.Has("[frame 61]")) << "the script quits at frame 60";
}

TEST(CommandTest, TracedRunsOfTheYardAreByteIdentical) {
    // The Yard builds a navigation mesh: nothing the clock measures may reach the log.
    const std::string args = "run demo/game.json --scene Yard --seed 3 --frames 240 --trace";
    Result a = Waymark(args), b = Waymark(args);
    EXPECT_EQ(a.status, 0) << a.output;
    EXPECT_TRUE(a.Has("TRACE Navigation: built the mesh of \"Yard\"")) << a.output;
    // A measured duration could happen to be equal in both runs and slip past the comparison
    // below, so its unit is looked for by itself.
    EXPECT_FALSE(a.Has(" ms)")) << a.output;
    EXPECT_EQ(a.output, b.output);
}

TEST(CommandTest, StartingFromALevelGoesThroughSceneZero) {
    Result r = Waymark("run demo/game.json --scene Start --frames 10");
    EXPECT_EQ(r.status, 0) << r.output;
    // Started on its own, the level runs one frame, then scene 0 brings it back.
    EXPECT_TRUE(r.Has("[frame 1] INFO Start: welcome")) << r.output;
    // The same greeting a second time is the proof that the level was loaded again by way of scene
    // 0, and did not just keep running from frame 1.
    EXPECT_TRUE(r.Has("[frame 3] INFO Start: welcome")) << r.output;
}

// Collects the ball's messages in the order they were logged and compares the full list, so a
// message repeated every frame, a missing one or a swapped pair fails.
TEST(CommandTest, PhysicsDemoAtTheDefaultFrameTimeLogsEachSpeedChangeOnce) {
    Result r = Waymark("run demo/game.json --scene physics --frames 300");
    EXPECT_EQ(r.status, 0) << r.output;
    std::vector<std::string> speed;
    // Takes the text from "Ball: " up to the end of its line, leaving out the frame prefix. On a
    // last line without a newline, find gives npos and substr stops at the end of the output.
    // Searching on from at + 1 keeps the same match from being found again.
    for (size_t at = r.output.find("Ball: "); at != std::string::npos;
         at = r.output.find("Ball: ", at + 1))
        speed.push_back(r.output.substr(at, r.output.find('\n', at) - at));
    // Falls fast, slows on the ramp, rolls fast, stops at the wall.
    EXPECT_EQ(speed, (std::vector<std::string>{"Ball: rolling fast", "Ball: slowed down",
                                               "Ball: rolling fast", "Ball: slowed down"}))
        << r.output;
}

// Status 2 is kept for a command line that cannot be understood, apart from 1 for files that do
// not load and 3 for a missing display.
TEST(CommandTest, BadUsageExitsWithTwo) {
    struct Case {
        const char* args;
        // Part of the expected output, not all of it. The "Nowhere" row stops after "Start"
        // without the closing bracket, so scenes may be added at the end of the build order, but
        // one put in before that breaks the row.
        const char* message;
    } cases[] = {
        {"run", "which game?"},
        {"run demo/game.json --frame 3", "unknown option \"--frame\"; did you mean \"--frames\"?"},
        {"run demo/game.json --frames", "--frames needs a value"},
        {"run demo/game.json --frames -3", "--frames needs a number"},
        {"run demo/game.json --dt 0", "--dt needs seconds"},
        {"play demo/game.json --size 10x", "--size needs WIDTHxHEIGHT"},
        {"run demo/game.json --platform amiga", "--platform needs one of"},
        {"run demo/game.json --scene Start --build-index 1", "not both"},
        {"run demo/game.json --scene Nowhere",
         "--scene \"Nowhere\" is not in the build order (Init, Title, Lodge, Ending, Start"},
        {"run demo/game.json --build-index 99", "outside the build order"},
        {"lint", "usage: waymark lint GAME.json"},
        {"schema --everything", "usage: waymark schema"},
        {"fly", "unknown command \"fly\""},
    };
    // Every row gets its own process, and EXPECT rather than ASSERT lets the remaining rows run
    // after a failure; the arguments in the message tell which row it was.
    for (const Case& c : cases) {
        Result r = Waymark(c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
        EXPECT_TRUE(r.Has(c.message)) << c.args << "\n" << r.output;
    }
}

// Takes three ways to fail before the first frame: a broken project, a good project with a broken
// input script, and a project file that does not exist.
TEST(CommandTest, LoadErrorsExitWithOneAndPrintEveryMessage) {
    Result r = Waymark("run tests/data/app/broken/game.json");
    EXPECT_EQ(r.status, 1) << r.output;
    // Frame 0 marks a message logged before the game's first frame. The scene's path is relative
    // to its project, while the input script below is named as it was on the command line.
    EXPECT_TRUE(
        r.Has("[frame 0] ERROR scenes/ParentCycle.scene.json:2:34 (Door) [parent]: parent cycle"))
        << r.output;
    Result s = Waymark("run demo/game.json --input tests/data/app/bad-input.txt");
    EXPECT_EQ(s.status, 1) << s.output;
    EXPECT_TRUE(
        s.Has("[frame 0] ERROR tests/data/app/bad-input.txt:2: unknown operation \"LoadLevl\" of "
              "LevelManager; did you mean \"LoadLevel\"?"))
        << s.output;
    EXPECT_TRUE(s.Has("bad-input.txt:3: expected a frame number")) << s.output;
    EXPECT_FALSE(s.Has("Start: welcome")) << "nothing runs";
    Result m = Waymark("run tests/data/app/none.json");
    EXPECT_EQ(m.status, 1) << m.output;
    EXPECT_TRUE(m.Has("none.json: file not found")) << m.output;
}

// Unlike an unknown operation, which is refused before the run, a missing object shows only when
// the script reaches its line. The game therefore keeps running, and the failure appears in the
// exit status at the end.
TEST(CommandTest, ScriptLinesThatCannotBePlayedExitWithOneAfterTheRun) {
    Result r = Waymark("run demo/game.json --frames 40 --input tests/data/app/missing-object.txt");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_TRUE(r.Has("[frame 5] ERROR Input script line 2: no object at path \"GameManagr\""))
        << r.output;
    // Checked before the output is cut at this text: were it missing, find would give npos and
    // substr would throw, and this expectation is the one that prints the output.
    EXPECT_TRUE(r.Has("INFO Hall: the end of the demo")) << "the run goes on\n" << r.output;
    // Every such line again once the run is over, as the script's problems.
    const std::string tail = r.output.substr(r.output.find("Hall: the end of the demo"));
    // The wording differs from the message logged during the run: here the file and line come
    // first and the frame last, as in the loader's errors.
    EXPECT_NE(tail.find("ERROR tests/data/app/missing-object.txt:2: no object at path "
                        "\"GameManagr\" (frame 5)"),
              std::string::npos)
        << r.output;
    EXPECT_NE(tail.find("ERROR tests/data/app/missing-object.txt:4: no object at path "
                        "\"Hall/Nobody\" (frame 9)"),
              std::string::npos)
        << r.output;
}

TEST(CommandTest, LintPrintsEachBrokenFilesMessage) {
    // Each problem with its line, column and object, so that an editor can jump to it.
    const char* expected[] = {
        "tests/data/app/broken/game.json:15:5 [scenes[10]]: scene file "
        "\"scenes/Missing.scene.json\" not found",
        "scenes/Malformed.scene.json:2:16: malformed JSON: syntax error while parsing",
        "scenes/UnknownComponent.scene.json:1:54 (GameManager) [components[0].type]: "
        "unknown component type \"LevelManagr\"; did you mean \"LevelManager\"?",
        "scenes/UnknownField.scene.json:1:68 (Exit) [LoadScene.SceneNumberToLod]: "
        "unknown field \"SceneNumberToLod\" of LoadScene; did you mean \"SceneNumberToLoad\"?",
        "scenes/WrongKind.scene.json:1:68 (Exit) [LoadScene.SceneNumberToLoad]: "
        "expected a 32-bit integer, got a string (\"two\")",
        "scenes/HiddenField.scene.json:1:85 (Timer) [CouldDown.remainingTime]: field "
        "\"remainingTime\" of CouldDown is run-time state",
        "scenes/UnknownOperation.scene.json:3:84 (Exit) "
        "[OnStart.customEvent[0].operation]: unknown operation \"_LoadScen\" of "
        "LoadScene; did you mean \"_LoadScene\"?",
        "scenes/BadArgument.scene.json:3:120 (GameManager) "
        "[OnStart.customEvent[0].argument]: operation LevelManager.LoadLevel takes a "
        "string argument or an int argument; got a bool (true)",
        "scenes/MissingReference.scene.json:2:40 (Start) "
        "[OnStart.customEvent[0].target]: no object at path \"Start/Dor\" in this "
        "scene; did you mean \"Start/Door\"?",
        "scenes/DuplicateIds.scene.json:1:57 (B) [id]: duplicate id \"same\" (first used "
        "at /objects/0)",
        "scenes/ParentCycle.scene.json:2:34 (Door) [parent]: parent cycle: Door -> Frame "
        "-> Door",
        "11 problems",
    };
    // One lint run has to report everything in the list, so an error in one scene must not keep
    // the others from being checked.
    Result r = Waymark("lint tests/data/app/broken/game.json");
    EXPECT_EQ(r.status, 1) << r.output;
    // The last entry is the total. Eleven messages stand before it, so "11 problems" also shows
    // that no mistake sets off a second, follow-up message. A new broken scene needs its message
    // here and a higher total.
    for (const char* line : expected)
        EXPECT_TRUE(r.Has(line)) << line << "\n" << r.output;

    // The counterpart: a good project gives status 0, which shows that the failure above comes
    // from the files and not from the command.
    Result ok = Waymark("lint demo/game.json");
    EXPECT_EQ(ok.status, 0) << ok.output;
    EXPECT_TRUE(ok.Has("demo/game.json: no problems"));
}

// Covers names that can only be checked against another file: an input action against the action
// set, a kept object against the scenes of the build order, and a component against the object
// that such a scene keeps.
TEST(CommandTest, LintChecksWhatTheScenesNameOutsideThemselves) {
    Result r = Waymark("lint tests/data/loader/lint/game.json");
    EXPECT_EQ(r.status, 1) << r.output;
    // A comma ends each message, while neighbouring literals without one join into a single
    // string; dropping a comma would merge two messages into one that is never printed. The total
    // comes last, as in the test above.
    for (const char* line :
         {"scenes/Level.scene.json:4:32 (Gate) [InputKeyCode.inputAction]: unknown "
          "action \"Player/E_Intrct\" in the action set \"PlayerInput\"; did you mean "
          "\"Player/E_Intract\"?",
          "scenes/Level.scene.json:6:21 (Gate) "
          "[OnStart.customEvent[0].target.persistent]: no scene of the build order "
          "keeps an object \"GameManagr\" across scene loads; did you mean \"GameManager\"?",
          "scenes/Level.scene.json:7:51 (Gate) [OnStart.customEvent[1].component]: "
          "object \"GameManager\" kept across loads (scenes/Init.scene.json) has no component "
          "Debuging (it has LevelManager)",
          "3 problems"})
        EXPECT_TRUE(r.Has(line)) << line << "\n" << r.output;
}

// The same text is expected from lint and from run, so what a designer sees while linting can be
// recognised when the game refuses to start.
TEST(CommandTest, ABrokenActionSetIsALoadError) {
    const char* line =
        "Broken.inputactions:6: unknown control \"<Keyboard>/spcae\" (did you mean "
        "\"<Keyboard>/space\"?)";
    Result lint = Waymark("lint tests/data/loader/brokenset/game.json");
    EXPECT_EQ(lint.status, 1) << lint.output;
    EXPECT_TRUE(lint.Has(line)) << lint.output;
    // The frame limit only matters if the broken set were accepted: the run would then end by
    // itself instead of going on to the default number of frames.
    Result run = Waymark("run tests/data/loader/brokenset/game.json --frames 5");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(run.Has(line)) << run.output;
}

// Each row breaks one limit, and the rows differ in kind: "at least 0" allows zero, "above 0" does
// not (a mass of 0 is refused), and some ranges are closed at both ends. The last row shows that a
// value passed by an event list is checked too, not just a component's own fields.
TEST(CommandTest, ValuesBeyondTheirFieldsRangesAreReportedAlikeByLintAndRun) {
    struct Case {
        const char* place;    // where lint puts it
        const char* problem;  // the field and message, in lint's report and the run's alike
    } cases[] = {
        {"2:69 (Crate)",
         "[BoxCollider.size[0]]: out of range: expected each number of at least 0, got an integer "
         "(-1)"},
        {"3:62 (Ball)",
         "[SphereCollider.radius]: out of range: expected a number of at least 0, got a number "
         "(-0.5)"},
        {"4:58 (Hum)",
         "[SoundSource.volume]: out of range: expected a number from 0 to 1, got a number (1.5)"},
        {"5:59 (Rock)",
         "[PhysicsBody.mass]: out of range: expected a number above 0, got an integer (0)"},
        {"6:57 (Guard)",
         "[NavAgent.speed]: out of range: expected a number of at least 0, got an integer (-2)"},
        {"7:53 (Lamp)",
         "[Light.spotAngle]: out of range: expected a number from 0 to 180, got an integer (200)"},
        {"9:68 (Start)",
         "[OnStart.customEvent[0].value]: out of range: expected a number from 0 to 1, got an "
         "integer (-1)"},
    };
    Result lint = Waymark("lint tests/data/loader/ranges/game.json");
    Result run = Waymark("run tests/data/loader/ranges/game.json --frames 3");
    EXPECT_EQ(lint.status, 1) << lint.output;
    EXPECT_EQ(run.status, 1) << run.output;
    // One problem for each row of the table; a row added there needs this total raised.
    EXPECT_TRUE(lint.Has("7 problems")) << lint.output;
    for (const Case& c : cases) {
        // For the first row this gives "Ranges.scene.json:2:69 (Crate) [BoxCollider.size[0]]: out
        // of range: ...". The run logs the same text after "ERROR ", which is why the second check
        // adds that word.
        const std::string line = std::string("Ranges.scene.json:") + c.place + " " + c.problem;
        EXPECT_TRUE(lint.Has(line)) << line << "\n" << lint.output;
        EXPECT_TRUE(run.Has("ERROR " + line)) << line << "\n" << run.output;
    }
}

// The working counterpart of lint's "no scene of the build order keeps an object" message: here
// the target lives in another scene, and the call still has to find it.
TEST(CommandTest, ALevelCallsTheManagerKeptFromSceneZero) {
    Result r = Waymark("run tests/data/loader/kept/game.json --frames 10");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(r.Has("INFO End reached")) << r.output;
    EXPECT_FALSE(r.Has("ERROR")) << r.output;
}

// The exact status matters here: a process ended by a signal does not exit with 1, so these checks
// tell a reported error from a crash.
TEST(CommandTest, BadFilesAreLoadErrorsNotCrashes) {
    Result huge = Waymark("lint tests/data/loader/huge/game.json");
    EXPECT_EQ(huge.status, 1) << huge.output;
    // 1e999 is well-formed JSON but too large for a double, whose largest value is about 1.8e308,
    // so it needs a message of its own instead of ending up as infinity.
    EXPECT_TRUE(huge.Has("game.json:3:32: malformed JSON: number out of range: 1e999 is beyond"))
        << huge.output;
    // On Linux a directory can be opened like a file and fails only when read, so without a check
    // of its own it could pass for an empty script.
    Result folder = Waymark("run tests/data/loader/kept/game.json --input tests/data/loader");
    EXPECT_EQ(folder.status, 1) << folder.output;
    EXPECT_TRUE(folder.Has("tests/data/loader: is a directory, not an input script"))
        << folder.output;
    Result missing = Waymark("run tests/data/loader/kept/game.json --input no-such-script.txt");
    EXPECT_EQ(missing.status, 1) << missing.output;
    EXPECT_TRUE(missing.Has("no-such-script.txt: input script not found")) << missing.output;
}

// Asking for help is not bad usage: the status is 0, even for "lint --help", where the game file
// that lint otherwise demands is missing.
TEST(CommandTest, EveryCommandHasHelpWithItsOptionsAndDefaults) {
    struct Case {
        const char* args;
        // Pieces of the help text, looked for one by one and in no set order, so the layout may
        // change. The default frame time, a sixtieth of a second, is cut off after its printed
        // digits.
        std::vector<const char*> shown;
    } cases[] = {
        {"run --help",
         {"--frames N", "(default 600)", "--dt SECONDS", "(default 0.0166667",
          "--screenshot FRAME:FILE.png", "3 a screenshot not taken", "--show-nav"}},
        {"help run", {"--frames N", "(default 600)"}},
        {"play --help",
         {"until the window closes", "--input SCRIPT", "--show-nav", "--dt SECONDS", "--touch",
          "--size WIDTHxHEIGHT"}},
        {"lint --help", {"usage: waymark lint GAME.json"}},
        {"schema --help", {"--write DIR", "--asset KIND", "material"}},
        {"docs --help", {"--write FILE"}},
        {"--help", {"waymark run GAME.json", "waymark docs", "COMMAND --help"}},
    };
    for (const Case& c : cases) {
        Result r = Waymark(c.args);
        EXPECT_EQ(r.status, 0) << c.args << "\n" << r.output;
        for (const char* s : c.shown)
            EXPECT_TRUE(r.Has(s)) << c.args << ": " << s << "\n" << r.output;
    }
}

TEST(CommandTest, PlayStopsAfterFramesAndRefusesRunOnlyOptions) {
    // No video driver is set for this call, so the option has to be refused before a window is
    // opened; otherwise a machine without a display would give status 3 instead of 2.
    Result shot = Waymark("play demo/game.json --screenshot 3:x.png");
    EXPECT_EQ(shot.status, 2) << shot.output;
    EXPECT_TRUE(shot.Has("--screenshot is an option of waymark run")) << shot.output;
    // SDL's offscreen driver gives the program a window without a display, so the window path can
    // be tested on a build machine.
    Result frames = Waymark("play demo/game.json --frames 3", WAYMARK_SOURCE_DIR, "waymark",
                            "SDL_VIDEODRIVER=offscreen");
    EXPECT_EQ(frames.status, 0) << frames.output;
    EXPECT_TRUE(frames.Has("[frame 2] INFO Title screen")) << frames.output;
    // The upper bound: with `--frames 3` nothing may be logged in a fourth frame.
    EXPECT_FALSE(frames.Has("[frame 4]")) << frames.output;
}

// The window path: the same script played in a window (its device lines become SDL events,
// handled by the window's input backend and pointer lock) logs what the headless run logs.
TEST(CommandTest, AScriptPlayedThroughTheWindowLogsWhatTheHeadlessRunLogs) {
    struct Case {
        const char* scene;
        const char* script;
        int frames;
        const char* expected;  // a line the run must reach
    } cases[] = {
        {"Interaction", "demo/input/interaction.txt", 720, "[frame 470] INFO Tool taken"},
        // The game from its title to the keeper's first gesture (no scene: build index 0).
        {"", "demo/input/walkthrough.txt", 320,
         "[frame 315] INFO Lodge: the keeper points at the door"},
    };
    for (const Case& c : cases) {
        // `*c.scene` looks at the first character, so an empty name adds no option at all, while
        // "Interaction" becomes " --scene Interaction".
        const std::string scene = *c.scene ? std::string(" --scene ") + c.scene : "";
        // Both runs get the same arguments, the frame time above all: a window that stepped by
        // real time would reach the script's frames at other moments of the game. At about a
        // sixtieth of a second, 720 frames are some 12 seconds of play.
        const std::string args = " demo/game.json" + scene + " --input " + c.script + " --frames " +
                                 std::to_string(c.frames) + " --dt 0.016666668";
        Result headless = Waymark("run" + args);
        // The null driver makes OpenAL Soft open a device that plays nothing, so the log does not
        // depend on the machine's sound card and no warning about silence sets the two outputs
        // apart.
        Result window = Waymark("play" + args + " --size 320x180", WAYMARK_SOURCE_DIR, "waymark",
                                "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null");
        EXPECT_EQ(window.status, 0) << c.scene << "\n" << window.output;
        // Without this check, two runs that stopped early in the same way would still compare
        // equal.
        EXPECT_TRUE(headless.Has(c.expected)) << c.scene << "\n" << headless.output;
        EXPECT_EQ(window.output, headless.output) << c.scene;
    }
}

// Quickly means without waiting on a display that never comes; the bound leaves room for a
// sanitizer build on a busy two-core machine.
TEST(CommandTest, PlayWithoutADisplaySaysSoQuickly) {
    // The steady clock cannot jump when the system time is set, so the measured span is real. It
    // includes starting the shell and the program.
    const auto start = std::chrono::steady_clock::now();
    // The variables are removed rather than set to something empty, so the test acts the same on a
    // desktop and on a build machine.
    Result r = Waymark("play demo/game.json", WAYMARK_SOURCE_DIR, "waymark",
                       "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A status of its own, so that a caller can tell a missing display from a bad command line (2)
    // or a file that does not load (1).
    EXPECT_EQ(r.status, 3) << r.output;
    EXPECT_TRUE(r.Has("cannot play in a window: no display")) << r.output;
    EXPECT_LT(seconds, 5.0);
}

// The sound libraries' own complaints while they look for a device stay out of the terminal;
// the game says once, in its log, that it plays in silence.
TEST(CommandTest, PlayWithoutASoundDevicePrintsOnlyItsOwnLines) {
    // Points OpenAL Soft at a card that does not exist, so opening the device fails even on a
    // machine that has sound.
    const std::string conf = testing::TempDir() + "/waymark-no-sound-card.conf";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the program reads it.
    std::ofstream(conf) << "[alsa]\ndevice = hw:CARD=WaymarkNoSuchCard\n";
    const std::string env =
        "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=alsa ALSOFT_CONF='" + conf + "'";
    // The second setting leaves out the configuration file and so depends on the machine's own
    // sound devices: it may or may not find one, but must keep the output just as tidy.
    for (const std::string& setting :
         {env, std::string("SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=alsa")}) {
        Result r =
            Waymark("play demo/game.json --frames 3", WAYMARK_SOURCE_DIR, "waymark", setting);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_TRUE(r.Has("[frame 2] INFO Title screen")) << r.output;
        // Goes through the output line by line; each line has to start with the log's frame
        // prefix, so a library's message or even an empty line fails. When the last line has no
        // newline, `at` is set to the size and the loop ends.
        for (size_t at = 0; at < r.output.size();) {
            const size_t end = r.output.find('\n', at);
            const std::string line = r.output.substr(at, end - at);
            EXPECT_TRUE(line.starts_with("[frame ")) << setting << ": " << line;
            at = end == std::string::npos ? r.output.size() : end + 1;
        }
        // Only the made-up card is sure to fail, so the warning is demanded for that setting
        // alone.
        if (setting == env) {
            EXPECT_TRUE(
                r.Has("[frame 0] WARNING Audio: no sound device could be opened; playing "
                      "in silence"))
                << r.output;
        }
    }
}

// The headless build runs the same game but turns down whatever needs a picture, with status 2 and
// a hint at the command to use instead.
TEST(CommandTest, HeadlessCommandRunsAndRefusesWhatDraws) {
    Result run = Waymark("run demo/game.json --frames 3", WAYMARK_SOURCE_DIR, "waymark-headless");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.Has("[frame 2] INFO Title screen")) << run.output;
    Result play = Waymark("play demo/game.json", WAYMARK_SOURCE_DIR, "waymark-headless");
    EXPECT_EQ(play.status, 2) << play.output;
    EXPECT_TRUE(play.Has("use waymark play")) << play.output;
    Result shot =
        Waymark("run demo/game.json --screenshot 2:x.png", WAYMARK_SOURCE_DIR, "waymark-headless");
    EXPECT_EQ(shot.status, 2) << shot.output;
    EXPECT_TRUE(shot.Has("use waymark run")) << shot.output;
    // In the full program the option without a screenshot is harmless: the run succeeds and only
    // points out that there is nothing to draw into. The headless build below refuses it outright.
    Result alone = Waymark("run demo/game.json --frames 2 --show-nav");
    EXPECT_EQ(alone.status, 0) << alone.output;
    EXPECT_TRUE(alone.Has("--show-nav draws into screenshots")) << alone.output;
    Result nav = Waymark("run demo/game.json --show-nav", WAYMARK_SOURCE_DIR, "waymark-headless");
    EXPECT_EQ(nav.status, 2) << nav.output;
    EXPECT_TRUE(nav.Has("--show-nav draws with OpenGL")) << nav.output;
}

// The test level's camera looks straight down from 16 units above the floor with a 60-degree
// field of view, at the default 1280 x 720: +x is right and +z is up on the screen.
Color NavViewPixel(const Image& image, float x, float y, float z) {
    // Half the view's height, (16 - y) * tan(30 degrees) units, covers 360 pixels. On the floor
    // that is 9.24 units, or about 39 pixels a unit; at y = 2, nearer to the camera, about 44.5.
    const float perUnit = 360.f / ((16.f - y) * std::tan(30.f * 3.14159265f / 180.f));
    // The camera's axis meets the picture's centre at (640, 360). Rows grow downwards, so z is
    // subtracted: the floor point x = -4, z = -5 lands on column 484, row 555.
    return image.At(static_cast<int>(std::lround(640.f + x * perUnit)),
                    static_cast<int>(std::lround(360.f - z * perUnit)));
}

// Takes the same frame of the same run twice, without and with the navigation view, and compares
// chosen pixels, so the scene's own lighting needs no fixed expected values.
TEST(CommandTest, ShowNavDrawsTheMeshOverTheFloorAndThePathOfEachAgent) {
    // Both paths start at the build directory because the program runs in the source tree, where a
    // relative name would leave the pictures.
    const std::string plainFile = WAYMARK_BINARY_DIR "/tests/navview-plain.png";
    const std::string viewFile = WAYMARK_BINARY_DIR "/tests/navview-shown.png";
    const std::string run = "run tests/data/app/navview/game.json --frames 30 ";
    Result plain = Waymark(run + "--screenshot 30:" + plainFile, WAYMARK_SOURCE_DIR, "waymark",
                           "SDL_VIDEODRIVER=offscreen");
    // ASSERT, not EXPECT: after a failed run, a picture left by an earlier one could be loaded and
    // judged instead.
    ASSERT_EQ(plain.status, 0) << plain.output;
    Result shown = Waymark(run + "--show-nav --screenshot 30:" + viewFile, WAYMARK_SOURCE_DIR,
                           "waymark", "SDL_VIDEODRIVER=offscreen");
    ASSERT_EQ(shown.status, 0) << shown.output;
    Image without, with;
    ASSERT_TRUE(LoadImageFile(plainFile, without).ok());
    ASSERT_TRUE(LoadImageFile(viewFile, with).ok());
    // NavViewPixel has this size built into its arithmetic; with another one, every sample below
    // would look at the wrong place.
    ASSERT_EQ(with.width, 1280);
    ASSERT_EQ(with.height, 720);

    // Floor away from the pillar and the walk: the mesh's blue over the grey.
    const float floor[][2] = {{-4.f, -5.f}, {4.f, -5.f}, {-4.f, 1.f}, {4.f, 1.f}, {-4.f, 5.f},
                              {4.f, 5.f},   {2.f, -1.f}, {-2.f, 0.f}, {5.f, 3.f}};
    for (const auto& p : floor) {
        const Color a = NavViewPixel(without, p[0], 0.f, p[1]);
        const Color b = NavViewPixel(with, p[0], 0.f, p[1]);
        // Makes sure that the plain floor is neutral here, so the blue found in the other picture
        // must come from the mesh.
        EXPECT_NEAR(a.r, a.b, 0.05f) << "grey floor at " << p[0] << ", " << p[1];
        EXPECT_GT(b.b, a.b + 0.1f) << "mesh colour at " << p[0] << ", " << p[1];
        // Blue also has to stand out from red: an overlay that merely brightened the floor would
        // pass the check above but not this one.
        EXPECT_GT(b.b - b.r, 0.2f) << "mesh colour at " << p[0] << ", " << p[1];
    }
    // No mesh on the pillar's top nor off the floor.
    const Color pillar = NavViewPixel(without, 0.f, 2.f, 4.f);
    // The height matters for finding the pixel: the top at y = 2 appears on row 182, while the
    // same x and z at floor level would be on row 204.
    const Color pillarShown = NavViewPixel(with, 0.f, 2.f, 4.f);
    EXPECT_NEAR(pillarShown.r, pillar.r, 0.03f);
    EXPECT_NEAR(pillarShown.b, pillar.b, 0.03f);
    // Nothing is drawn over this point, so the two colours must be equal, with no tolerance.
    EXPECT_EQ(NavViewPixel(with, 9.f, 0.f, 0.f), NavViewPixel(without, 9.f, 0.f, 0.f));
    // The walker's path, from where it stands (x about -4.75) to the target at x = 5.
    const Color path = NavDebugView::kPath;
    // Four points strictly between the walker and its target, clear of both ends, where the agent
    // itself or the end of the path could change the colour.
    for (float x : {-3.f, -1.f, 1.f, 3.f}) {
        // The path is drawn kLift above the floor, so the sample is projected from that height.
        const Color c = NavViewPixel(with, x, NavDebugView::kLift, -3.f);  // agents on the floor
        EXPECT_NEAR(c.r, path.r, 0.15f) << "path at x = " << x;
        EXPECT_NEAR(c.g, path.g, 0.15f) << "path at x = " << x;
        EXPECT_NEAR(c.b, path.b, 0.2f) << "path at x = " << x;
        // The control sample comes from the picture without the view, at floor height because no
        // path is drawn there.
        EXPECT_GT(NavViewPixel(without, x, 0.f, -3.f).b, 0.3f) << "plain floor at x = " << x;
    }
}

TEST(CommandTest, SchemaIsJson) {
    Result r = Waymark("schema --scene");
    EXPECT_EQ(r.status, 0);
    // The schema is long, so a failure prints just its first 400 characters; substr accepts a
    // shorter output as it is.
    EXPECT_TRUE(r.Has("\"$ref\": \"#/definitions/scene\"")) << r.output.substr(0, 400);
    // Shows that the schema also carries definitions for the game's component types, each under
    // its type name with the prefix "component.".
    EXPECT_TRUE(r.Has("\"component.LevelManager\""));
}

}  // namespace
}  // namespace waymark::test
