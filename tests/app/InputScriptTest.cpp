/*
 * Checks input scripts from text to effect: Parse turns lines into commands and settings or into
 * numbered errors, and InputScriptPlayer runs the commands as the world steps through its frames.
 * A recording component, registered with overloaded operations, notes which call arrived, with
 * what kind of argument and in which frame. Mistakes visible in the text are expected from Parse,
 * while missing objects, components and assets are expected from the player once their frame
 * comes. A test therefore parses first, hands the script to the player, steps the world and only
 * then reads the records.
 */
#include <gtest/gtest.h>

#include "support/WorldFixture.h"
#include "waymark/app/InputScript.h"
#include "waymark/level/LevelAssets.h"
#include "waymark/render/Material.h"

namespace waymark::test {
namespace {

// Records, in its update, what the script has done so far.
class TestScriptTarget : public Component {
public:
    // Each entry is "frame:calls so far": "2:3" says that three calls had already arrived when
    // frame 2 was updated.
    void Update() override { seen.push_back(Concat(time().frameCount, ":", calls.size())); }
    void _Hit() { calls.push_back(Concat("hit@", time().frameCount)); }
    // The overloads write different prefixes, so the record shows which one was chosen and not
    // just the value.
    void _Take(int32_t n) { calls.push_back(Concat("int ", n)); }
    void _Take(std::string s) { calls.push_back(Concat("string ", s)); }
    void _Speed(float f) { calls.push_back(Concat("float ", f)); }
    void _Move(int32_t n) { calls.push_back(Concat("move int ", n)); }
    void _Move(float f) { calls.push_back(Concat("move float ", f)); }
    void _Aim(SceneObject* o) { calls.push_back(Concat("object ", o ? o->name() : "none")); }
    void _Paint(Material* m) { calls.push_back(Concat("material ", m ? m->name() : "none")); }
    // Destroys its own object from inside a scripted call. The call is recorded first, and the
    // destructor later hands the list on.
    void _Vanish() {
        calls.push_back(Concat("vanish@", time().frameCount));
        world().Destroy(object());
    }
    // The list dies with the component, so a test that outlives its object has to get a copy here.
    ~TestScriptTarget() override {
        if (keepCalls) *keepCalls = calls;
    }
    std::vector<std::string> calls, seen;
    std::vector<std::string>* keepCalls = nullptr;  // where the calls go when it is destroyed
};

WAYMARK_COMPONENT(TestScriptTarget, "TestScriptTarget") {
    type.Operation<&TestScriptTarget::_Hit>("_Hit");
    // _Take is overloaded, so a cast has to pick the member function. Registering both under one
    // name makes the script choose between them by argument, and the order matters: where two
    // kinds fit equally, the earlier one wins.
    type.Operation<static_cast<void (TestScriptTarget::*)(int32_t)>(&TestScriptTarget::_Take)>(
        "_Take");
    type.Operation<static_cast<void (TestScriptTarget::*)(std::string)>(&TestScriptTarget::_Take)>(
        "_Take");
    type.Operation<&TestScriptTarget::_Speed>("_Speed");
    type.Operation<static_cast<void (TestScriptTarget::*)(int32_t)>(&TestScriptTarget::_Move)>(
        "_Move");
    type.Operation<static_cast<void (TestScriptTarget::*)(float)>(&TestScriptTarget::_Move)>(
        "_Move");
    type.Operation<&TestScriptTarget::_Aim>("_Aim");
    type.Operation<&TestScriptTarget::_Paint>("_Paint");
    type.Operation<&TestScriptTarget::_Vanish>("_Vanish");
}

// A verb registered from outside, the way the input module adds its device verbs.
std::vector<std::string> gTestVerb;
// Runs while the script is parsed and only checks and packs the line; the command left in out does
// the work in its frame. The arguments do not include the verb, so "testverb hello" has one.
Result ParseTestVerb(const InputScriptLine& line, InputCommand& out) {
    if (line.args.size() != 1) return Result::Fail("expected: testverb <word>");
    // The word is copied into the command, which runs long after this line has been parsed.
    out = [word = line.args[0]](World&) { gTestVerb.push_back(word); };
    return Result::Ok();
}
WAYMARK_INPUT_VERB("testverb", "testverb <word>", &ParseTestVerb);

class InputScriptTest : public WorldFixture {
protected:
    // Parses the text with a fresh script and returns the errors as "s.txt:<line>: <message>". The
    // result of Parse is not needed, because the tests compare the whole list and an empty list
    // means no complaint.
    std::vector<std::string> Problems(std::string_view text) {
        InputScript s;
        std::vector<InputScriptError> errors;
        s.Parse(text, errors);
        std::vector<std::string> out;
        for (const auto& e : errors)
            out.push_back(e.ToString("s.txt"));
        return out;
    }
};

TEST_F(InputScriptTest, CommandsRunAtTheStartOfTheirFrameBeforeComponents) {
    auto& t = Create("Target").AddComponent<TestScriptTarget>();
    Create("Other");
    InputScript script;
    std::vector<InputScriptError> errors;
    // The second comment holds an unclosed quote, which must not count as an error. The frame 3
    // line stands before those of frame 2, so the commands have to be ordered by frame, while
    // lines of one frame keep their order in the text.
    ASSERT_TRUE(script.Parse(R"(# a comment
  # a comment that says "Where is the

3 call Target TestScriptTarget _Hit
2 call Target TestScriptTarget _Take 4
2 call Target TestScriptTarget _Take "4"
2 call Target TestScriptTarget _Take "Level 1"
4 call Target TestScriptTarget _Speed 2
4 call Target TestScriptTarget _Aim Other
4 testverb hello
5 quit
)",
                             errors))
        << errors.front().message;
    world->AddSystem<InputScriptPlayer>().Play(std::move(script));
    // The limit of 8 ends the test even if the quit never comes; with it, the loop stops after
    // frame 5.
    for (int i = 0; i < 8 && !world->quitRequested(); ++i)
        Step();
    EXPECT_EQ(t.calls, (std::vector<std::string>{"int 4", "string 4", "string Level 1", "hit@3",
                                                 "float 2", "object Other"}));
    // Frame 2 brings three calls, frame 3 one and frame 4 two, giving 3, 4 and 6; testverb does
    // not count, as it writes to its own list. Frame 5 is still updated although its quit has
    // already run.
    EXPECT_EQ(t.seen, (std::vector<std::string>{"1:0", "2:3", "3:4", "4:6", "5:6"}))
        << "each frame's update already sees that frame's commands";
    EXPECT_EQ(gTestVerb, std::vector<std::string>{"hello"});
    EXPECT_TRUE(world->quitRequested());
    EXPECT_EQ(world->time().frameCount, 5u);
}

// Of the kinds an operation's overloads take, the argument is read as the one it is written as;
// else as one it fits (3.0 as an integer, any word as a text), the earlier kind first.
TEST_F(InputScriptTest, AnArgumentIsReadAsTheOfferedKindItFitsBest) {
    // _Take offers no float, so 3.0 goes to the integer it equals before it is tried as a text.
    // "true" and "none" are not integers and end up as strings, and the quotes around "3" make it
    // a string from the start.
    const struct {
        const char* line;
        const char* call;
    } cases[] = {
        {"_Move 3", "move int 3"},   {"_Move 3.0", "move float 3"}, {"_Move 2.5", "move float 2.5"},
        {"_Take 3.0", "int 3"},      {"_Take true", "string true"}, {"_Take \"3\"", "string 3"},
        {"_Take none", "string none"},
    };
    for (const auto& c : cases) {
        auto& t = Create("Target").AddComponent<TestScriptTarget>();
        InputScript script;
        std::vector<InputScriptError> errors;
        ASSERT_TRUE(script.Parse(Concat("1 call Target TestScriptTarget ", c.line), errors))
            << c.line << ": " << errors.front().message;
        // The command is run directly, without a player, so its frame number plays no part here.
        script.commands().front().run(*world);
        EXPECT_EQ(t.calls, std::vector<std::string>{c.call}) << c.line;
        world->Destroy(t.object());
        // Destroy takes effect at the end of a frame. Without this step the next case would create
        // a second "Target" beside the old one.
        Step();
    }
}

// A line naming what is not there when its frame comes cannot be played as written: an error
// line then, a problem of the script afterwards, and the run goes on.
TEST_F(InputScriptTest, LinesThatCannotBePlayedAreErrorLinesAndProblemsOfTheScript) {
    auto& t = Create("Target").AddComponent<TestScriptTarget>();
    Create("Plain");
    InputScript script;
    std::vector<InputScriptError> errors;
    // Parsing succeeds although Nobody and Nowhere do not exist, since object paths are looked up
    // only when the command runs.
    ASSERT_TRUE(script.Parse(R"(1 call Nobody TestScriptTarget _Hit
2 call Plain TestScriptTarget _Hit
2 call Target TestScriptTarget _Aim Nowhere
3 call Target TestScriptTarget _Hit
4 quit
)",
                             errors));
    auto& player = world->AddSystem<InputScriptPlayer>();
    player.Play(std::move(script));
    Step(4);
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{
                  "Input script line 1: no object at path \"Nobody\"",
                  "Input script line 2: object \"Plain\" has no component TestScriptTarget",
                  "Input script line 3: no object at path \"Nowhere\"; passing none",
              }));
    std::vector<std::string> problems;
    for (const auto& p : player.problems())
        problems.push_back(p.ToString("s.txt"));
    // The list holds the same messages as the log, with the frame added, so a caller can report
    // them after the run.
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "s.txt:1: no object at path \"Nobody\" (frame 1)",
                            "s.txt:2: object \"Plain\" has no component TestScriptTarget (frame 2)",
                            "s.txt:3: no object at path \"Nowhere\"; passing none (frame 2)",
                        }));
    // A missing target means no call at all, but a missing object argument still makes the call
    // with null, which is recorded as "object none".
    EXPECT_EQ(t.calls, (std::vector<std::string>{"object none", "hit@3"}));
    EXPECT_TRUE(world->quitRequested());
}

TEST_F(InputScriptTest, WhereLogsAnObjectsPlaceAndHeading) {
    SceneObject& o = Create("Walker");
    o.transform().SetPosition(Vec3(1.f, 0.5f, -2.25f));
    // The first angle is the pitch and the second the heading, the reverse of their order in the
    // logged line.
    o.transform().SetEulerAngles(Vec3(10.f, 90.f, 0.f));
    InputScript script;
    std::vector<InputScriptError> errors;
    ASSERT_TRUE(script.Parse("2 where Walker\n2 where Nobody\n", errors));
    world->AddSystem<InputScriptPlayer>().Play(std::move(script));
    Step(2);
    EXPECT_EQ(
        log.Texts(LogLevel::Info),
        std::vector<std::string>{"Where: Walker at (1.00, 0.50, -2.25), heading 90.0, pitch 10.0"});
    EXPECT_EQ(Errors(),
              std::vector<std::string>{"Input script line 2: no object at path \"Nobody\""});
    // A missing path is a mistake in the text itself, so it is found by Parse and not by the
    // player.
    EXPECT_EQ(Problems("1 where\n"),
              std::vector<std::string>{"s.txt:1: expected: where <object path>"});
}

TEST_F(InputScriptTest, BadLinesAreReportedWithTheirNumbers) {
    auto problems = Problems(R"(1 cal Target TestScriptTarget _Hit
x quit
0 quit
3 call Target TestScriptTargt _Hit
4 call Target TestScriptTarget _Hti
5 call Target TestScriptTarget _Speed fast
6 call Target TestScriptTarget _Hit 3
7 call Target "TestScriptTarget _Hit
8 quit now
10
11 call Target TestScriptTarget _Hit
)");
    EXPECT_EQ(problems,
              (std::vector<std::string>{
                  "s.txt:1: unknown verb \"cal\"; did you mean \"call\"?",
                  "s.txt:2: expected a frame number (1 or more) first, got \"x\"",
                  "s.txt:3: expected a frame number (1 or more) first, got \"0\"",
                  "s.txt:4: unknown component type \"TestScriptTargt\"; did you mean "
                  "\"TestScriptTarget\"?",
                  "s.txt:5: unknown operation \"_Hti\" of TestScriptTarget; did you mean \"_Hit\"?",
                  "s.txt:6: operation TestScriptTarget._Speed takes a float; \"fast\" does not fit",
                  "s.txt:7: operation TestScriptTarget._Hit takes no argument; \"3\" does not fit",
                  "s.txt:8: a quote is not closed",
                  "s.txt:9: expected: quit",
                  "s.txt:10: expected a verb after the frame number",
              }));
    // For an overloaded operation the message names each kind it takes.
    EXPECT_EQ(Problems("1 call Target TestScriptTarget _Take\n"),
              std::vector<std::string>{"s.txt:1: operation TestScriptTarget._Take takes an int or "
                                       "a string; no argument given"});
}

TEST_F(InputScriptTest, SeedScreenAndFrameTimeLinesSetUpTheRun) {
    InputScript script;
    std::vector<InputScriptError> errors;
    // The seed and screen lines carry no frame number, as they apply to the whole run. The dt
    // lines are out of order on purpose: frame 5 comes before frame 1.
    ASSERT_TRUE(script.Parse("seed 42\nscreen 320 180\n5 dt 0.1\n1 dt 0.02\n9 quit\n", errors))
        << errors.front().message;
    EXPECT_EQ(script.seed(), std::optional<uint64_t>(42));
    EXPECT_EQ(script.screen(), (std::optional<std::pair<int, int>>({320, 180})));
    EXPECT_EQ(script.quitFrame(), 9u);
    EXPECT_EQ(script.commands().size(), 1u) << "only the quit runs in a frame";
    // Each dt line holds from its frame until the next one, whatever their order in the file.
    const std::pair<uint64_t, float> times[] = {{1, 0.02f}, {4, 0.02f}, {5, 0.1f}, {900, 0.1f}};
    // The second argument is the fallback, which must not show up here because frame 1 already has
    // a dt line. Frame 4 still gets 0.02 and frame 5 switches to 0.1.
    for (auto [frame, dt] : times)
        EXPECT_EQ(script.FrameTime(frame, 0.5f), dt) << frame;
    // Reading into the same script drops the old seed and the old dt lines, so frame 2 is back to
    // the fallback.
    ASSERT_TRUE(script.Parse("3 dt 0.1\n", errors));
    EXPECT_EQ(script.FrameTime(2, 0.5f), 0.5f) << "before the first dt line: the run's own";
    EXPECT_FALSE(script.seed()) << "a script read again starts afresh";

    // The broken "seed x" does not count as a seed, so "seed 1" is accepted and only "seed 2" is
    // the second one. The dt values 0 and 2 lie just outside the range on either side.
    EXPECT_EQ(Problems("seed x\nseed 1\nseed 2\nscreen 10 10\n2 dt 0\n2 dt 2\n2 dt\n"),
              (std::vector<std::string>{
                  "s.txt:1: expected: seed <number 0 or more>",
                  "s.txt:3: a second seed line; a script has one seed",
                  "s.txt:4: expected: screen <width> <height> (16 to 16384 pixels)",
                  "s.txt:5: expected: dt <seconds above 0 and at most 1>",
                  "s.txt:6: expected: dt <seconds above 0 and at most 1>",
                  "s.txt:7: expected: dt <seconds above 0 and at most 1>",
              }));
}

// A material, a sound or a clip is named by its path in the project, as level files name it.
TEST_F(InputScriptTest, CallPassesAnAssetByItsPathInTheProject) {
    // Asset paths in the script are relative to this root, so it has to be set before the frames
    // run.
    world->EnsureSystem<LevelAssets>().SetRoot(WAYMARK_SOURCE_DIR "/demo");
    auto& t = Create("Target").AddComponent<TestScriptTarget>();
    InputScript script;
    std::vector<InputScriptError> errors;
    ASSERT_TRUE(
        script.Parse("1 call Target TestScriptTarget _Paint materials/Ball.material.json\n"
                     "2 call Target TestScriptTarget _Paint materials/Nope.material.json\n",
                     errors))
        << errors.front().message;
    auto& player = world->AddSystem<InputScriptPlayer>();
    player.Play(std::move(script));
    Step(2);
    ASSERT_EQ(t.calls.size(), 1u) << "a material that is not there is no call";
    EXPECT_EQ(t.calls[0], "material Ball");
    ASSERT_EQ(player.problems().size(), 1u);
    // Only the start is compared; the reason in the parentheses is left open.
    EXPECT_TRUE(player.problems()[0].ToString("s.txt").starts_with(
        "s.txt:2: no material \"materials/Nope.material.json\" ("))
        << player.problems()[0].message;
    EXPECT_EQ(Problems("1 call Target TestScriptTarget _Paint\n"),
              std::vector<std::string>{"s.txt:1: operation TestScriptTarget._Paint takes a "
                                       "material; no argument given"});
}

// Destroying takes effect at the end of the frame: until then a call reaches the object, as
// an event list's entry does.
TEST_F(InputScriptTest, AnObjectDestroyedThisFrameIsReachedUntilTheFrameEnds) {
    std::vector<std::string> calls;
    // The list is local while the world belongs to the fixture, so the object must be gone before
    // the test body ends. _Vanish in frame 2 sees to that.
    Create("Doomed").AddComponent<TestScriptTarget>().keepCalls = &calls;
    InputScript script;
    std::vector<InputScriptError> errors;
    ASSERT_TRUE(
        script.Parse("2 call Doomed TestScriptTarget _Vanish\n"
                     "2 call Doomed TestScriptTarget _Hit\n"
                     "3 call Doomed TestScriptTarget _Hit\n",
                     errors));
    world->AddSystem<InputScriptPlayer>().Play(std::move(script));
    Step(3);
    // The list is filled only when the component is destroyed, so it can be read only after the
    // steps. It shows that the second call of frame 2 still arrived after _Vanish.
    EXPECT_EQ(calls, (std::vector<std::string>{"vanish@2", "hit@2"}));
    EXPECT_EQ(Errors(),
              std::vector<std::string>{"Input script line 3: no object at path \"Doomed\""});
}

}  // namespace
}  // namespace waymark::test
