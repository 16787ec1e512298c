// The console without a window: lines typed as a designer types them, checked and run against a
// small level, with the replies and problems it shows, Tab, the history and watches.

#include <gtest/gtest.h>

#include <imgui.h>

#include "support/LevelSnippet.h"
#include "support/WorldFixture.h"
#include "waymark/console/Console.h"
#include "waymark/console/ConsoleView.h"
#include "waymark/console/FieldWatch.h"
#include "waymark/core/SceneObject.h"
#include "waymark/core/Transform.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark::test {
namespace {

// The tests lean on these names and values. Completion expects "Cou" and "Pa" to match one object
// each, so a new object starting with either would change those results; Counter's position and
// Timer's delay are read back by the watch test.
constexpr const char* kLevel = R"({"objects": [
  {"name": "Log", "components": [{"type": "Debuging", "DebugText": "hello from the log"}]},
  {"name": "Counter", "position": [1, 2, 3], "components": [{"type": "IntCases"}]},
  {"name": "Speaker", "components": [{"type": "SoundSource"}]},
  {"name": "Timer", "components": [{"type": "CouldDown", "TimeDelay": 5}]},
  {"name": "Platform", "components": [{"type": "SystemPlatformManager"}]},
  {"name": "Parent"},
  {"name": "ChildA", "parent": "Parent"},
  {"name": "ChildB", "parent": "Parent"}
]})";

class ConsoleTest : public WorldFixture {
protected:
    // A constructor cannot use ASSERT, which returns from the function, so a level that fails to
    // load is reported here and the test body still runs.
    ConsoleTest() {
        auto errors = LoadLevelSnippet(*world, kLevel);
        EXPECT_TRUE(errors.empty()) << errors.front();
        Step();
    }
    // The text of the console's last line.
    std::string Last() const { return console.lines().empty() ? "" : console.lines().back().text; }
    // Unlike Last, this does not check for an empty console, so call it only after something has
    // been submitted.
    Console::Line::Kind LastKind() const { return console.lines().back().kind; }
    template <class T>
    T& Get(std::string_view path) {
        return *world->FindObject(path)->GetComponent<T>();
    }
    // Reads the field through the type registry, so the test needs no header for IntCases. It
    // takes the first entry in Counter's component list, which holds only as long as IntCases
    // comes first there, and the cast requires intNo to be a 32-bit integer.
    int32_t IntNo() {
        const TypeInfo* t = TypeRegistry::Get().Find("IntCases");
        Component* c = world->FindObject("Counter")->components()[0].get();
        return *static_cast<int32_t*>(t->FindField("intNo")->address(c));
    }

    // GoogleTest makes a new fixture for each test, so lines, history and watches start afresh
    // every time.
    Console console;
};

TEST_F(ConsoleTest, CallRunsTheOperationAsAScriptLineDoes) {
    EXPECT_TRUE(console.Submit(*world, "call Log Debuging _Toggle"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "hello from the log"));
    EXPECT_EQ(Last(), "called Log.Debuging._Toggle");
    // The operation's own log line shows in the console, with its level, under the echo.
    const auto& lines = console.lines();
    // Counted from the end, so whatever the console showed earlier does not matter. The expected
    // order is the echo, the operation's own log line, then the reply.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3].text, "> call Log Debuging _Toggle");
    EXPECT_EQ(lines[lines.size() - 2].kind, Console::Line::Kind::Log);
    EXPECT_EQ(lines[lines.size() - 2].text, "hello from the log");

    // Written with a decimal point but whole in value, so it is accepted for the int parameter and
    // arrives as 4.
    EXPECT_TRUE(console.Submit(*world, "call Counter IntCases SetNum 4.0"));
    EXPECT_EQ(IntNo(), 4);
}

TEST_F(ConsoleTest, ABadLineSaysWhyInTheConsoleAndNowhereElse) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"call Nobody Debuging _Toggle", "no object at path \"Nobody\""},
        {"call Log IntCases SetNum 4", "object \"Log\" has no component IntCases"},
        {"call Log Debuging _Toogle",
         "unknown operation \"_Toogle\" of Debuging; did you mean "
         "\"_Toggle\"?"},
        {"call Log Debugng _Toggle",
         "unknown component type \"Debugng\"; did you mean "
         "\"Debuging\"?"},
        {"call Counter IntCases SetNum yes",
         "operation IntCases.SetNum takes an int; \"yes\" "
         "does not fit"},
        {"call Log", "expected: call <object path> <Component> <operation> [argument]"},
        {"cal Log Debuging _Toggle", "unknown command \"cal\"; did you mean \"call\"?"},
        {"call \"Log Debuging", "a quote is not closed"},
        {"trace maybe", "expected: trace on|off"},
        {"load Nowhere", "no scene \"Nowhere\" in the build order"},
        {"unwatch Counter.IntCases.intNo", "no watch \"Counter.IntCases.intNo\""},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(console.Submit(*world, c.line)) << c.line;
        EXPECT_EQ(LastKind(), Console::Line::Kind::Problem) << c.line;
        // rfind with position 0 can match only at the very start, so this is a starts-with test: a
        // message may go on after the expected text but not begin differently.
        EXPECT_EQ(Last().rfind(c.message, 0), 0u) << c.line << "\n" << Last();
    }
    // A typing mistake belongs to the console alone. It must not appear as an error in the log as
    // a failing level entry would.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(ConsoleTest, SetChecksTheValueAsLevelDataDoesThenWritesTheField) {
    struct Case {
        const char* line;
        const char* reply;  // the reply, or the start of the problem
        bool ok;
    } cases[] = {
        {"set Counter IntCases intNo 7", "Counter.IntCases.intNo = 7", true},
        {"set Speaker SoundSource volume 0.5", "Speaker.SoundSource.volume = 0.5", true},
        {"set Platform SystemPlatformManager selectedPlatform Mobile",
         "Platform.SystemPlatformManager.selectedPlatform = \"Mobile\"", true},
        {"set Log Debuging DebugText \"two words\"", "Log.Debuging.DebugText = \"two words\"",
         true},
        // In the loader's words: a bool or a number unquoted is that value, any other word a
        // text.
        {"set Speaker SoundSource volume 2",
         "out of range: expected a number from 0 to 1, got an integer (2)", false},
        {"set Counter IntCases intNo 2.5", "expected a 32-bit integer, got a number (2.5)", false},
        {"set Counter IntCases intNo \"7\"", "expected a 32-bit integer, got a string (\"7\")",
         false},
        {"set Platform SystemPlatformManager selectedPlatform Tablet",
         "unknown value \"Tablet\"; expected one of Auto, PC, Mobile", false},
        {"set Counter IntCases intNoo 1",
         "unknown field \"intNoo\" of IntCases; did you mean "
         "\"intNo\"?",
         false},
        {"set Timer CouldDown remainingTime 1",
         "field \"remainingTime\" of CouldDown is run-time state and cannot be set", false},
        {"set Counter IntCases caseEvents 1", "field \"caseEvents\" of IntCases is list", false},
        {"set Nobody IntCases intNo 1", "no object at path \"Nobody\"", false},
        {"set Counter IntCases intNo", "expected: set <object path> <Component> <field> <value>",
         false},
    };
    // The cases share one world and run in order. The first sets intNo to 7, and the later tries
    // with 2.5, a quoted 7, a misspelt field and a missing value must each leave it there for the
    // check after the loop.
    for (const Case& c : cases) {
        // The return value is compared with ok, so a line that is wrongly accepted fails just as
        // one that is wrongly refused does.
        EXPECT_EQ(console.Submit(*world, c.line), c.ok) << c.line;
        EXPECT_EQ(Last().rfind(c.reply, 0), 0u) << c.line << "\n" << Last();
    }
    EXPECT_EQ(IntNo(), 7);  // the failed sets left it alone
}

TEST_F(ConsoleTest, TraceTurnsTheTraceOnAndASetIsTracedAsASetEntry) {
    EXPECT_TRUE(console.Submit(*world, "trace on"));
    EXPECT_TRUE(Log::TraceEnabled());
    console.Submit(*world, "set Counter IntCases intNo 3");
    console.Submit(*world, "call Log Debuging _Toggle");
    // The switch belongs to Log and not to this console, so leaving it on would carry over into
    // whatever runs next in the same process.
    EXPECT_TRUE(console.Submit(*world, "trace off"));
    EXPECT_FALSE(Log::TraceEnabled());
    // The sink keeps what it received, so the trace can be read after it has been switched off.
    // The traced form has no equals sign, unlike the console's reply to the same set.
    const auto traces = log.Texts(LogLevel::Trace);
    EXPECT_NE(std::find(traces.begin(), traces.end(), "set Counter.IntCases.intNo 3"),
              traces.end());
    EXPECT_NE(std::find(traces.begin(), traces.end(), "call Log.Debuging._Toggle"), traces.end());
}

TEST_F(ConsoleTest, AWatchFollowsItsValueAndWaitsForItsObject) {
    // Adding a watch checks the text and the types but not the world: the third one names an
    // object that does not exist yet and is still accepted.
    ASSERT_TRUE(console.AddWatch("Counter.IntCases.intNo"));
    ASSERT_TRUE(console.AddWatch("Counter.Transform.position"));
    ASSERT_TRUE(console.AddWatch("Late.Debuging.DebugText"));
    // Taken by reference, so the samples below change the console's own watches and not copies.
    auto& watches = console.watches();
    // Sample returns whether the shown text changed. The first sample counts as a change, since
    // nothing was shown before.
    EXPECT_TRUE(watches[0].Sample(*world));
    EXPECT_EQ(watches[0].text(), "0");
    EXPECT_FALSE(watches[0].Sample(*world));  // unchanged
    EXPECT_EQ(watches[0].framesSinceChange(), 1u);
    console.Submit(*world, "set Counter IntCases intNo 9");
    EXPECT_TRUE(watches[0].Sample(*world));
    EXPECT_EQ(watches[0].LogLine(), "Watch Counter.IntCases.intNo: 9");

    watches[1].Sample(*world);
    // Vectors are shown with two decimals, so a move smaller than that might not show in the text.
    EXPECT_EQ(watches[1].text(), "(1.00, 2.00, 3.00)");
    world->FindObject("Counter")->transform().SetPosition(Vec3(1.f, 2.5f, 3.f));
    EXPECT_TRUE(watches[1].Sample(*world));
    EXPECT_EQ(watches[1].text(), "(1.00, 2.50, 3.00)");

    watches[2].Sample(*world);
    EXPECT_FALSE(watches[2].present());
    // While the value cannot be read, the watch's text holds the reason instead.
    EXPECT_EQ(watches[2].text(), "no object at path \"Late\"");
    SceneObject& late = Create("Late");
    // Still not present, yet this is a change: the reason went from a missing object to a missing
    // component. Use present() and not the return value to tell whether there is a value.
    EXPECT_TRUE(watches[2].Sample(*world));
    EXPECT_EQ(watches[2].text(), "object \"Late\" has no component Debuging");
    late.AddComponent(*TypeRegistry::Get().Find("Debuging"));
    EXPECT_TRUE(watches[2].Sample(*world));
    EXPECT_TRUE(watches[2].present());
    EXPECT_EQ(watches[2].text(), "\"\"");
    world->Destroy(late);
    Step();
    // Losing the object is reported as a change too, and the watch itself stays in the list, ready
    // for the object to return.
    EXPECT_TRUE(watches[2].Sample(*world));
    EXPECT_FALSE(watches[2].present());

    // The watch command samples at once and lists; unwatch forgets.
    EXPECT_TRUE(console.Submit(*world, "watch Timer.CouldDown.remainingTime"));
    // The 5 is the TimeDelay given to Timer in kLevel.
    EXPECT_EQ(Last(), "watching Timer.CouldDown.remainingTime = 5");
    EXPECT_TRUE(console.Submit(*world, "unwatch all"));
    EXPECT_TRUE(console.watches().empty());
}

TEST_F(ConsoleTest, AWatchOfNoFieldIsRefusedWithTheReason) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"Counter.IntCases", "expected Object.Component.field (such as Player.Transform.position)"},
        {"Counter..intNo", "expected Object.Component.field"},
        {"Counter.IntCase.intNo", "unknown component type \"IntCase\"; did you mean \"IntCases\"?"},
        {"Counter.IntCases.intno", "unknown field \"intno\" of IntCases; did you mean \"intNo\"?"},
        {"Counter.FlipFlop.CaseTrueEvent", "field \"CaseTrueEvent\" of FlipFlop is an event list"},
        {"Counter.Transform.positon",
         "Transform has no field \"positon\"; did you mean "
         "\"position\"?"},
    };
    for (const Case& c : cases) {
        FieldWatch w;
        // Parse gets no world, so it judges only the form of the text and the registered types.
        // That is why Counter.FlipFlop is refused for the kind of its field and not because
        // Counter has no FlipFlop, and why the path below needs no real object.
        const Result r = FieldWatch::Parse(c.text, w);
        EXPECT_FALSE(r) << c.text;
        EXPECT_EQ(r.message().rfind(c.error, 0), 0u) << c.text << "\n" << r.message();
    }
    // A path may hold dots: the last two part it.
    FieldWatch w;
    ASSERT_TRUE(FieldWatch::Parse("v1.2/Door.IntCases.intNo", w));
    EXPECT_EQ(w.objectPath(), "v1.2/Door");
}

TEST_F(ConsoleTest, TabCompletesPathsComponentsOperationsAndFields) {
    struct Case {
        const char* typed;
        const char* after;                // the line after Tab
        std::vector<std::string> listed;  // candidates listed when several are left
    } cases[] = {
        {"ca", "call ", {}},
        {"c", "c", {"call", "clear"}},
        {"call Cou", "call Counter ", {}},
        {"call Pa", "call Parent", {}},  // it has children: the path stays open for "/"
        {"call Parent/", "call Parent/Child", {"Parent/ChildA", "Parent/ChildB"}},
        {"call Counter Int", "call Counter IntCases ", {}},
        {"call Counter IntCases S", "call Counter IntCases SetNum ", {}},
        {"set Counter IntCases ", "set Counter IntCases intNo ", {}},  // the only settable one
        {"set Platform SystemPlatformManager selectedPlatform M",
         "set Platform SystemPlatformManager selectedPlatform Mobile ",
         {}},
        {"watch Counter.I", "watch Counter.IntCases.", {}},
        {"watch Counter.IntCases.in", "watch Counter.IntCases.intNo ", {}},
        {"watch Counter.Transform.loc",
         "watch Counter.Transform.local",
         {"Counter.Transform.localPosition", "Counter.Transform.localRotation",
          "Counter.Transform.localScale"}},
        {"trace o", "trace o", {"off", "on"}},
        {"call Nobody Debuging Nothing ", "call Nobody Debuging Nothing ", {}},
    };
    // With one candidate left, Tab finishes the word and adds a space or the next separator. With
    // several it goes only as far as they agree and lists them: "Parent/" grows to "Parent/Child"
    // because ChildA and ChildB share that much.
    for (const Case& c : cases) {
        console.SetInput(c.typed);
        console.Complete(*world);
        EXPECT_EQ(console.input(), c.after) << c.typed;
        // The cursor must end up behind the completed text, so that typing can go straight on.
        EXPECT_EQ(console.cursor(), console.input().size()) << c.typed;
        EXPECT_EQ(console.listed(), c.listed) << c.typed;
    }
    // Completing in the middle of a line keeps what follows the cursor.
    console.SetInput("call Cou IntCases");
    // Nine steps left pass over " IntCases", the space and eight letters, and put the cursor right
    // behind "Cou".
    for (int i = 0; i < 9; ++i)
        console.Press(ConsoleKey::Left, *world);
    console.Press(ConsoleKey::Tab, *world);
    // Two spaces are right here: one comes with the completed path and the other was already in
    // the line after the cursor.
    EXPECT_EQ(console.input(), "call Counter  IntCases");
}

TEST_F(ConsoleTest, HistoryGoesBackAndForthAndKeepsTheLineBeingTyped) {
    for (const char* line : {"clear", "trace off", "trace off", "help"})
        console.Submit(*world, line);
    // The second "trace off" in a row is not stored again. The first entry also shows that clear
    // empties the shown lines but not the history.
    EXPECT_EQ(console.history(), (std::vector<std::string>{"clear", "trace off", "help"}));
    console.Type("wat");
    // Both ends hold: Up on the oldest entry stays on "clear", and Down past the newest brings
    // back the unfinished "wat" and stays there.
    const std::vector<std::pair<ConsoleKey, const char*>> steps = {
        {ConsoleKey::Up, "help"},  {ConsoleKey::Up, "trace off"},   {ConsoleKey::Up, "clear"},
        {ConsoleKey::Up, "clear"}, {ConsoleKey::Down, "trace off"}, {ConsoleKey::Down, "help"},
        {ConsoleKey::Down, "wat"}, {ConsoleKey::Down, "wat"},
    };
    for (const auto& [key, line] : steps) {
        console.Press(key, *world);
        EXPECT_EQ(console.input(), line);
    }
    // Enter runs the recalled line and empties the input.
    console.Press(ConsoleKey::Up, *world);
    // The walk above ended on "wat", so two presses of Up lead past "help" to "trace off".
    console.Press(ConsoleKey::Up, *world);
    console.Press(ConsoleKey::Enter, *world);
    EXPECT_EQ(console.input(), "");
    // This is the command's reply and not its echo, which would start with "> ".
    EXPECT_EQ(console.lines().back().text, "trace off");
}

TEST_F(ConsoleTest, EditingKeysMoveOverWholeCharacters) {
    // The é takes two bytes in UTF-8, so an editor that moved byte by byte would cut it in half.
    console.Type("dé\tx");  // a tab is never typed
    EXPECT_EQ(console.input(), "déx");
    // Steps back over the x, which leaves the cursor right behind the é.
    console.Press(ConsoleKey::Left, *world);
    console.Press(ConsoleKey::Backspace, *world);  // the two bytes of é
    EXPECT_EQ(console.input(), "dx");
    console.Press(ConsoleKey::Home, *world);
    // At the start of "dx" this removes the d in front of the cursor and leaves the cursor at 0,
    // so the typed a lands before the x.
    console.Press(ConsoleKey::Delete, *world);
    console.Type("a");
    EXPECT_EQ(console.input(), "ax");
    EXPECT_EQ(console.cursor(), 1u);
    console.Press(ConsoleKey::Backspace, *world);
    console.Press(ConsoleKey::Backspace, *world);  // at the start: nothing
    EXPECT_EQ(console.input(), "x");
}

TEST_F(ConsoleTest, TheViewDrawsOnlyWhatIsShown) {
    ConsoleView view;
    // Expecting no draw lists at all, and not just few vertices, shows that a closed console
    // leaves nothing to render.
    EXPECT_EQ(view.Paint(console, 1280, 720).CmdListsCount, 0);  // closed, no watch, no stats
    ASSERT_TRUE(console.AddWatch("Counter.IntCases.intNo"));
    // Sampled before painting, so the watch has a value to draw.
    console.SampleWatches(*world);
    // Serves as the baseline: the open console must add vertices to what the watch alone needs.
    const int watchOnly = view.Paint(console, 1280, 720).TotalVtxCount;
    EXPECT_GT(watchOnly, 0);
    console.SetOpen(true);
    // Logged from outside the console, to show that an ordinary log line reaches it and keeps its
    // level.
    Log::Warning("a warning line");
    EXPECT_EQ(console.lines().back().level, LogLevel::Warning);
    EXPECT_GT(view.Paint(console, 1280, 720).TotalVtxCount, watchOnly);
    view.ToggleStats();
    // One toggle turns the statistics on, so they must be off in a new view, as the empty first
    // paint requires.
    EXPECT_TRUE(view.statsShown());
}

}  // namespace
}  // namespace waymark::test
