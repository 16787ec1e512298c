/*
 * Checks which problems are reported for broken level data and project files, and where they are
 * placed. A table of JSON snippets drives one parameterized test, which loads each snippet into a
 * world and demands a single problem and an unchanged number of objects. The tests after it cover
 * several problems in one load and faults inside asset, image and template files, where the order
 * of the problems matters too. Project files are parsed without a world and collect their problems
 * in a LevelReport, which has to be reset between parses. The expected texts hold paths,
 * suggestions and columns taken from the snippets, so both are edited together.
 */
#include <gtest/gtest.h>

#include "level/LevelTestTypes.h"
#include "support/LevelSnippet.h"
#include "support/WorldFixture.h"
#include "waymark/level/ProjectFile.h"

namespace waymark::test {
namespace {

struct BrokenCase {
    // Serves as the printed parameter, the heading of a failure and, with its punctuation
    // replaced, the test's name. It must therefore stay unique even when only letters and digits
    // are compared.
    const char* what;
    // A whole level. Where BASE comes first, the object under test is the second one and its paths
    // start with /objects/1; without BASE they start with /objects/0.
    const char* json;
    // Found anywhere in the problem, so it may stop before a suggestion or the value that was got.
    // Syntax problems carry a line and column counted from 1: the unfinished {"objects": [ has 13
    // characters and is reported at 1:14, just past its end, while 1e999 is reported at 1:44,
    // where the number starts. Even an added space moves these.
    const char* expected;  // a fragment of the one problem reported
};

// Objects every case may refer to.
#define BASE R"({"name": "Root", "id": "root", "components": [{"type": "TestTarget"}]})"

const BrokenCase kCases[] = {
    {"malformed JSON", R"({"objects": [)",
     "snippet:1:14: malformed JSON: syntax error while parsing value"},
    {"no objects key", R"({"objects": [], "objets": []})",
     "/objets: unknown key \"objets\"; did you mean \"objects\"?"},
    {"unknown object key", R"({"objects": [{"name": "A", "postion": [0,0,0]}]})",
     "/objects/0/postion: unknown key \"postion\"; did you mean \"position\"?"},
    {"missing name", R"({"objects": [{"id": 1}]})", "/objects/0: missing key \"name\""},
    {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "TestTargt"}]}]})",
     "/objects/0/components/0/type: unknown component type \"TestTargt\"; did you mean "
     "\"TestTarget\"?"},
    {"unknown field",
     R"({"objects": [{"name": "A", "components": [{"type": "TestKinds", "cont": 1}]}]})",
     "/objects/0/components/0/cont: unknown field \"cont\" of TestKinds; did you mean \"count\"?"},
    {"hidden field",
     R"({"objects": [{"name": "A", "components": [{"type": "TestKinds", "secret": 1}]}]})",
     "/objects/0/components/0/secret: field \"secret\" of TestKinds is run-time state"},
    {"wrong kind",
     R"({"objects": [{"name": "A", "components": [{"type": "TestKinds", "count": 1.5}]}]})",
     "/objects/0/components/0/count: expected a 32-bit integer, got a number (1.5)"},
    {"vector of two",
     R"({"objects": [{"name": "A", "components": [{"type": "TestKinds", "offset": [1, 2]}]}]})",
     "/objects/0/components/0/offset: expected a vector3 ([x, y, z]), got an array of 2"},
    {"enum misspelt",
     R"({"objects": [{"name": "A", "components": [{"type": "TestKinds", "mode": "Fst"}]}]})",
     "/objects/0/components/0/mode: unknown value \"Fst\"; did you mean \"Fast\"?"},
    {"struct field",
     R"({"objects": [{"name": "A", "components": [{"type": "TestKinds", "cases": [{"numbr": 1}]}]}]})",
     "/objects/0/components/0/cases/0/numbr: unknown field \"numbr\" of TestCase; did you mean "
     "\"number\"?"},
    {"unknown operation",
     R"({"objects": [)" BASE R"(, {"name": "A", "components": [{"type": "TestKinds",
       "OnFire": [{"target": "Root", "component": "TestTarget", "operation": "_Pnig"}]}]}]})",
     "/objects/1/components/0/OnFire/0/operation: unknown operation \"_Pnig\" of TestTarget; did "
     "you mean \"_Ping\"?"},
    {"argument that does not fit",
     R"({"objects": [)" BASE R"(, {"name": "A", "components": [{"type": "TestKinds",
       "OnFire": [{"target": "Root", "component": "TestTarget", "operation": "_Load", "argument": true}]}]}]})",
     "/objects/1/components/0/OnFire/0/argument: operation TestTarget._Load takes a string "
     "argument or an int argument; got a bool (true)"},
    {"missing argument",
     R"({"objects": [)" BASE R"(, {"name": "A", "components": [{"type": "TestKinds",
       "OnFire": [{"target": "Root", "component": "TestTarget", "operation": "_Scale"}]}]}]})",
     "/objects/1/components/0/OnFire/0: operation TestTarget._Scale takes a float argument; got no "
     "argument"},
    {"target without the component",
     R"({"objects": [)" BASE R"(, {"name": "A", "components": [{"type": "TestKinds",
       "OnFire": [{"target": "A", "component": "TestTarget", "operation": "_Ping"}]}]}]})",
     "/objects/1/components/0/OnFire/0/component: object \"A\" has no component TestTarget (it has "
     "TestKinds)"},
    {"reference by path",
     R"({"objects": [)" BASE
     R"(, {"name": "A", "components": [{"type": "TestKinds", "target": "Roto"}]}]})",
     "/objects/1/components/0/target: no object at path \"Roto\" in this scene; did you mean "
     "\"Root\"?"},
    {"reference by id",
     R"({"objects": [)" BASE
     R"(, {"name": "A", "components": [{"type": "TestKinds", "target": {"id": "rot"}}]}]})",
     "/objects/1/components/0/target/id: no object with id \"rot\"; did you mean \"root\"?"},
    {"component reference",
     R"({"objects": [{"name": "B"}, {"name": "A", "components": [{"type": "TestKinds", "targetComponent": "B"}]}]})",
     "/objects/1/components/0/targetComponent: object \"B\" has no component of type TestTarget"},
    {"missing asset",
     R"({"objects": [{"name": "A", "components": [{"type": "TestKinds", "data": "level/none.testdata.json"}]}]})",
     "/objects/0/components/0/data: testdata file \"level/none.testdata.json\" not found"},
    {"asset outside the project",
     R"({"objects": [{"name": "A", "components": [{"type": "TestKinds", "data": "../../etc/passwd"}]}]})",
     "/objects/0/components/0/data: expected a path relative to the project folder, inside it"},
    {"duplicate ids", R"({"objects": [{"name": "A", "id": 3}, {"name": "B", "id": 3}]})",
     "/objects/1/id: duplicate id \"3\" (first used at /objects/0)"},
    {"parent cycle",
     R"({"objects": [{"name": "A", "id": "a", "parent": {"id": "b"}}, {"name": "B", "id": "b", "parent": {"id": "a"}}]})",
     "/objects/0/parent: parent cycle: A -> B -> A"},
    {"unknown parent path", R"({"objects": [{"name": "A", "parent": "Nowhere"}]})",
     "/objects/0/parent: no object at path \"Nowhere\" in this scene"},
    {"undeclared tag", R"({"objects": [{"name": "A", "tag": "Playr"}]})",
     "/objects/0/tag: unknown tag \"Playr\" (not among the project's tags); did you mean "
     "\"Player\"?"},
    {"unknown layer", R"({"objects": [{"name": "A", "layer": "Watr"}]})",
     "/objects/0/layer: unknown layer \"Watr\"; did you mean \"Water\"?"},
    {"layer out of range", R"({"objects": [{"name": "A", "layer": 40}]})",
     "/objects/0/layer: expected a layer number from 0 to 31, got an integer (40)"},
    {"number beyond a double", R"({"objects": [{"name": "A", "position": [0, 1e999, 0]}]})",
     "snippet:1:44: malformed JSON: number out of range: 1e999 is beyond the range of a number"},
    {"number beyond a double in a field",
     R"({"objects": [{"name": "A", "components": [{"type": "TestKinds", "speed": -1e400}]}]})",
     "snippet:1:74: malformed JSON: number out of range: -1e400"},
    {"nesting beyond any level's need",
     R"({"objects": [{"name": "A", "components": [{"type": "TestKinds", "numbers": )"
     "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
     "[[[[[[["
     "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
     "[[[[[[["
     "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
     "[[[[[[["
     "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
     "[[[[[[["
     "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
     "[[[[[[["
     "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
     "[[[[[[[",
     "snippet:1:583: malformed JSON: nested more than 512 levels deep"},
    {"key given twice", R"({"objects": [{"name": "A"}],
      "objects": []})",
     "snippet: /objects: duplicate key \"objects\" at line 2, column 7; it is already given at "
     "line 1, column 2 of this object"},
    {"key given twice in a component",
     R"({"objects": [{"name": "A", "components": [{"type": "TestKinds", "count": 1, "count": 2}]}]})",
     "/objects/0/components/0/count: duplicate key \"count\" at line 1, column 77"},
    {"float out of range",
     R"({"objects": [{"name": "A", "components": [{"type": "TestKinds", "speed": 1e308}]}]})",
     "/objects/0/components/0/speed: out of range: expected a number from -3.4e38 to 3.4e38, got "
     "a number (1e+308)"},
    {"vector element out of range",
     R"({"objects": [{"name": "A", "components": [{"type": "TestKinds", "offset": [0, 1e308, 0]}]}]})",
     "/objects/0/components/0/offset/1: out of range: expected a number from -3.4e38 to 3.4e38"},
    {"position element out of range", R"({"objects": [{"name": "A", "position": [0, 0, -1e39]}]})",
     "/objects/0/position/2: out of range: expected a number from -3.4e38 to 3.4e38"},
    {"int out of range",
     R"({"objects": [{"name": "A", "components": [{"type": "TestKinds", "count": 3000000000}]}]})",
     "/objects/0/components/0/count: out of range: expected an integer from -2147483648 to "
     "2147483647, got an integer (3000000000)"},
    {"int written with a fraction",
     R"({"objects": [{"name": "A", "components": [{"type": "TestKinds", "count": 3.5}]}]})",
     "/objects/0/components/0/count: expected a 32-bit integer, got a number (3.5)"},
    {"int argument with a fraction",
     R"({"objects": [)" BASE R"(, {"name": "A", "components": [{"type": "TestKinds",
       "OnFire": [{"target": "Root", "component": "TestTarget", "operation": "_Load", "argument": 3.5}]}]}]})",
     "/objects/1/components/0/OnFire/0/argument: operation TestTarget._Load takes a string "
     "argument or an int argument; got a number (3.5)"},
    {"misspelt type is reported once, not again by a list that calls it",
     R"({"objects": [{"name": "Root", "components": [{"type": "TestTargt"}]},
       {"name": "A", "components": [{"type": "TestKinds", "targetComponent": "Root",
       "OnFire": [{"target": "Root", "component": "TestTarget", "operation": "_Ping"}]}]}]})",
     "/objects/0/components/0/type: unknown component type \"TestTargt\""},
    // Entries that set a field.
    {"set: unknown field",
     R"({"objects": [)" BASE R"(, {"name": "A", "components": [{"type": "TestKinds",
       "OnFire": [{"target": "A", "component": "TestKinds", "set": "flg", "value": true}]}]}]})",
     "/objects/1/components/0/OnFire/0/set: unknown field \"flg\" of TestKinds; did you mean "
     "\"flag\"?"},
    {"set: run-time state",
     R"({"objects": [{"name": "A", "components": [{"type": "TestKinds",
       "OnFire": [{"target": "A", "component": "TestKinds", "set": "secret", "value": 1}]}]}]})",
     "/objects/0/components/0/OnFire/0/set: field \"secret\" of TestKinds is run-time state and "
     "cannot be set from level data"},
    {"set: a kind no entry holds",
     R"({"objects": [{"name": "A", "components": [{"type": "TestKinds",
       "OnFire": [{"target": "A", "component": "TestKinds", "set": "offset", "value": [0, 1, 0]}]}]}]})",
     "/objects/0/components/0/OnFire/0/set: field \"offset\" of TestKinds is vector3; an entry "
     "sets only a bool, int, float, string, enumeration or object field"},
    {"set: value of another kind",
     R"({"objects": [{"name": "A", "components": [{"type": "TestKinds",
       "OnFire": [{"target": "A", "component": "TestKinds", "set": "count", "value": "three"}]}]}]})",
     "/objects/0/components/0/OnFire/0/value: expected a 32-bit integer, got a string (\"three\")"},
    {"set: enumeration value misspelt",
     R"({"objects": [{"name": "A", "components": [{"type": "TestKinds",
       "OnFire": [{"target": "A", "component": "TestKinds", "set": "mode", "value": "Fats"}]}]}]})",
     "/objects/0/components/0/OnFire/0/value: unknown value \"Fats\"; did you mean \"Fast\"?"},
    {"set: value out of the field's range",
     R"({"objects": [{"name": "A", "components": [{"type": "TestRanged"}, {"type": "TestKinds",
       "OnFire": [{"target": "A", "component": "TestRanged", "set": "volume", "value": 1.5}]}]}]})",
     "/objects/0/components/1/OnFire/0/value: out of range: expected a number from 0 to 1, got a "
     "number (1.5)"},
    {"set: object reference to nothing",
     R"({"objects": [{"name": "A", "components": [{"type": "TestKinds",
       "OnFire": [{"target": "A", "component": "TestKinds", "set": "target", "value": "Nobody"}]}]}]})",
     "/objects/0/components/0/OnFire/0/value: no object at path \"Nobody\" in this scene"},
    {"set: without a value",
     R"({"objects": [{"name": "A", "components": [{"type": "TestKinds",
       "OnFire": [{"target": "A", "component": "TestKinds", "set": "flag"}]}]}]})",
     "/objects/0/components/0/OnFire/0: missing key \"value\""},
    {"set: with an operation too",
     R"({"objects": [{"name": "A", "components": [{"type": "TestKinds",
       "OnFire": [{"target": "A", "component": "TestKinds", "set": "flag", "value": true, "operation": "_Ping"}]}]}]})",
     "/objects/0/components/0/OnFire/0/operation: an entry that sets a field (\"set\") takes no "
     "\"operation\"; its value is \"value\""},
    {"call: with a value",
     R"({"objects": [)" BASE R"(, {"name": "A", "components": [{"type": "TestKinds",
       "OnFire": [{"target": "Root", "component": "TestTarget", "operation": "_Ping", "value": 1}]}]}]})",
     "/objects/1/components/0/OnFire/0/value: \"value\" belongs to an entry that sets a field "
     "(\"set\"); an operation takes an \"argument\""},
    // Ranges of fields.
    {"range: a size below 0 is reported at its number",
     R"({"objects": [{"name": "A", "components": [{"type": "TestRanged", "size": [1, -1, 1]}]}]})",
     "/objects/0/components/0/size/1: out of range: expected each number of at least 0, got an "
     "integer (-1)"},
    {"range: a length of 0 where it must be above",
     R"({"objects": [{"name": "A", "components": [{"type": "TestRanged", "length": 0}]}]})",
     "/objects/0/components/0/length: out of range: expected a number above 0, got an integer (0)"},
    {"range: an integer beyond its bounds",
     R"({"objects": [{"name": "A", "components": [{"type": "TestRanged", "layer": 32}]}]})",
     "/objects/0/components/0/layer: out of range: expected an integer from 0 to 31, got an "
     "integer (32)"},
    {"range: an empty text",
     R"({"objects": [{"name": "A", "components": [{"type": "TestRanged", "name": ""}]}]})",
     "/objects/0/components/0/name: expected a text that is not empty"},
    {"range: an empty list",
     R"({"objects": [{"name": "A", "components": [{"type": "TestRanged", "steps": []}]}]})",
     "/objects/0/components/0/steps: expected a list of at least one value"},
    {"range: an element of a list of numbers",
     R"({"objects": [{"name": "A", "components": [{"type": "TestRanged", "steps": [1, 11]}]}]})",
     "/objects/0/components/0/steps/1: out of range: expected a number from 0 to 10, got an "
     "integer (11)"},
    {"kept object without a path",
     R"({"objects": [{"name": "A", "components": [{"type": "TestKinds",
       "OnFire": [{"target": {"persistent": 3}, "component": "TestTarget", "operation": "_Ping"}]}]}]})",
     "/objects/0/components/0/OnFire/0/target/persistent: expected a path of object names in the "
     "persistent area, got an integer (3)"},
};

// gtest finds this overload through the parameter's namespace. Without it, a failing case would be
// shown as the raw bytes of three pointers.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.what;
}

// The world comes from WorldFixture, so the parameter is added through WithParamInterface instead
// of deriving from TestWithParam, which would bring in a second Test base.
class BrokenLevelTest : public WorldFixture, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenLevelTest, ReportsOneClearProblem) {
    const BrokenCase& c = GetParam();
    // Taken before the load, so that objects already in the world do not disturb the comparison at
    // the end.
    const size_t before = world->objects().size();
    auto errors = LoadLevelSnippet(*world, c.json);
    // Fails on a follow-on problem as well as on none, and ends the test before errors[0] could
    // index an empty list. The whole list is printed, since an extra problem is best understood
    // beside the first.
    ASSERT_EQ(errors.size(), 1u) << c.what << ":\n" << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find(c.expected), std::string::npos)
        << c.what << "\n got: " << errors[0] << "\n want: " << c.expected;
    // The load is all or nothing: valid objects that stand beside the broken one, such as Root
    // from BASE, must not appear either. Only the number of objects is compared.
    EXPECT_EQ(world->objects().size(), before) << "nothing is half-loaded";
}

// The last argument names each case after its description, where gtest would otherwise number them
// and a new row in the middle would rename those after it.
INSTANTIATE_TEST_SUITE_P(Table, BrokenLevelTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n;
    // gtest takes only letters, digits and underscores in a name, so "set: unknown field" becomes
    // "set__unknown_field". The cast is needed because isalnum is undefined for a negative char.
    // The string built here lives until the loop ends, as the loop binds to it directly.
    for (char ch : std::string(info.param.what))
        n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return n;
});

// Kept apart from the table's fixture, which needs a parameter that these tests do not have.
class BrokenLevelAllAtOnce : public WorldFixture {};

TEST_F(BrokenLevelAllAtOnce, EveryProblemOfAFileIsReported) {
    // The four problems are the unknown type "Nope", a text for the integer count, a number for
    // the bool flag, and a parent that does not exist. They lie in two components of one object
    // and in a second object, so checking has to go on past a bad component and a bad field.
    auto errors = LoadLevelSnippet(*world, R"({"objects": [
        {"name": "A", "components": [{"type": "Nope"}, {"type": "TestKinds", "count": "x", "flag": 1}]},
        {"name": "B", "id": "a", "parent": "Missing"}]})");
    EXPECT_EQ(errors.size(), 4u) << ::testing::PrintToString(errors);
}

TEST_F(BrokenLevelAllAtOnce, BrokenAssetFileReportsItsOwnProblemAndTheReference) {
    auto errors = LoadLevelSnippet(*world, R"({"objects": [
        {"name": "A", "components": [{"type": "TestKinds", "data": "level/broken.testdata.json"}]}]})");
    // One fault gives two problems here: the first is placed in the asset file, where the value
    // has to be corrected, and the second at the field that names that file.
    ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    // Compared in full, unlike the reference's problem below, so the file name, the path and the
    // absence of any further text are all fixed.
    EXPECT_EQ(errors[0], "level/broken.testdata.json: /value: expected an integer");
    EXPECT_NE(errors[1].find("snippet: /objects/0/components/0/data: testdata "
                             "\"level/broken.testdata.json\" could not be loaded"),
              std::string::npos)
        << errors[1];
}

TEST_F(BrokenLevelAllAtOnce, AnImageClaimingAHugeSizeIsAProblemOfItsFile) {
    auto errors = LoadLevelSnippet(*world, R"({"objects": [
        {"name": "A", "components": [{"type": "Renderer", "material": "level/huge.material.json"}]}]})");
    // Only the first problem is examined, and it must be the image's own. Problems that follow
    // from it, in the material or the level, may come after it in any number.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("level/huge.tga: cannot read image"), std::string::npos) << errors[0];
    // Both sides exceed the limit, 42405 and 8359 against 8192. The sizes in the text show that
    // the refusal comes from the size the file claims and not from some other failure to read it.
    EXPECT_NE(errors[0].find("image is 42405 x 8359 pixels; at most 8192 x 8192 is allowed"),
              std::string::npos)
        << errors[0];
}

TEST_F(BrokenLevelAllAtOnce, BrokenTemplatesAreReportedInTheirOwnFile) {
    struct Case {
        const char* file;
        // The whole first problem, not a fragment as in the table above, because it is compared
        // for equality.
        const char* expected;
    } cases[] = {
        {"level/tworoots.template.json",
         "level/tworoots.template.json: /objects: a template has exactly one root object; this one "
         "has 2"},
        {"level/self.template.json",
         "level/self.template.json: /objects/0/components/0/spawn: template "
         "\"level/self.template.json\" refers to itself"},
        {"level/outside.template.json",
         "level/outside.template.json: /objects/0/components/0/target: no object at path \"Root\" "
         "in this template"},
    };
    // The three files fail in different ways: too many roots, a template that would spawn itself,
    // and a path to an object that is not inside the template. Each is reached through the same
    // spawn field of an otherwise valid level.
    for (const Case& c : cases) {
        auto errors = LoadLevelSnippet(
            *world,
            std::string(
                R"({"objects": [{"name": "S", "components": [{"type": "TestKinds", "spawn": ")") +
                c.file + R"("}]}]})");
        // Guards front() and back(), which are undefined on an empty list. A failure here also
        // skips the remaining files.
        ASSERT_FALSE(errors.empty()) << c.file;
        EXPECT_EQ(errors.front(), c.expected) << ::testing::PrintToString(errors);
        // The template's own problem comes first and the reference to it last. As the first text
        // starts with the template's file name and holds no "snippet:", one problem cannot meet
        // both checks, so at least two must be reported.
        EXPECT_NE(errors.back().find("snippet: /objects/0/components/0/spawn: template"),
                  std::string::npos)
            << errors.back();
    }
}

// A plain TEST, since reading project settings needs no world.
TEST(BrokenProject, ProjectFileProblems) {
    LevelReport report;
    ProjectFile p;
    // The literals are joined at compile time, so WAYMARK_SOURCE_DIR has to be a string literal,
    // and the test does not depend on the folder it is started from.
    EXPECT_FALSE(LoadProjectFile(WAYMARK_SOURCE_DIR "/tests/data/level/missing.json", p, report));
    EXPECT_TRUE(report.Contains("missing.json: file not found"));

    // Emptied before the next parse, or the missing file above would be counted among the five
    // lines expected below.
    report = {};
    // Five faults: a number as title, a scene that is not there, a scene path leading out of the
    // project, layer 40 where 31 is the highest, and a misspelt "physics". The misspelt key needs
    // only an empty object, as the name alone is at fault.
    auto doc = Json::parse(R"({"title": 3, "scenes": ["scenes/None.scene.json", "../x.json"],
                              "layers": {"40": "Far"}, "phyiscs": {}})");
    EXPECT_FALSE(
        ParseProjectFile(doc, WAYMARK_SOURCE_DIR "/tests/data/level/game.json", p, report));
    auto lines = report.Lines();
    // An EXPECT is enough here, as the checks after it search the report and do not index the
    // lines. A wrong count therefore still shows which problems are absent.
    EXPECT_EQ(lines.size(), 5u) << ::testing::PrintToString(lines);
    EXPECT_TRUE(report.Contains("/title: expected a string, got an integer (3)"));
    EXPECT_TRUE(report.Contains("/scenes/0: scene file \"scenes/None.scene.json\" not found"));
    EXPECT_TRUE(report.Contains("/scenes/1: expected a path relative to the project folder"));
    EXPECT_TRUE(report.Contains("/layers/40: expected a layer number from 0 to 31"));
    EXPECT_TRUE(report.Contains(
        "/phyiscs: unknown field \"phyiscs\" of Project; did you mean \"physics\"?"));

    // Antialiasing: samples per pixel from a fixed set, 4 unless the project says otherwise.
    report = {};
    doc = Json::parse(R"({"scenes": ["scenes/Start.scene.json"], "rendering": {"msaa": 8}})");
    // A fresh object, because p has already been through a parse. The default of 4 is checked
    // before parsing, so that the 8 read afterwards can only come from the file.
    ProjectFile good;
    EXPECT_EQ(good.settings.msaaSamples, 4);
    ParseProjectFile(doc, WAYMARK_SOURCE_DIR "/demo/game.json", good, report);
    EXPECT_EQ(good.settings.msaaSamples, 8);
    // A number outside the set, a bool, and a misspelt key. The bool matters because true must not
    // be taken as the number 1, and the misspelt key must not quietly leave the default in place.
    for (const char* bad : {R"({"msaa": 3})", R"({"msaa": true})", R"({"mssa": 4})"}) {
        report = {};
        // Built anew for each case around a scene that the demo project has, so that the rendering
        // entry is the only possible source of a problem and the count of one holds.
        doc = Json::parse(R"({"scenes": ["scenes/Start.scene.json"]})");
        doc["rendering"] = Json::parse(bad);
        EXPECT_FALSE(ParseProjectFile(doc, WAYMARK_SOURCE_DIR "/demo/game.json", p, report));
        ASSERT_EQ(report.Lines().size(), 1u) << bad;
        // The path is cut after the "m" so that it fits both "msaa" and the misspelt "mssa".
        EXPECT_NE(report.Lines()[0].find("/rendering/m"), std::string::npos) << report.Lines()[0];
    }
    // Comfort strengths: 0 (off) to 1.
    report = {};
    // Three different faults in one group: 1.5 is above the upper end, "off" is a text where 0 is
    // the way to switch off, and "headbob" differs from "headBob" only in case, which makes it an
    // unknown key and not a second value for the same field.
    doc = Json::parse(R"({"scenes": [], "comfort": {"headBob": 1.5, "cameraShake": "off",
                                                   "headbob": 0}})");
    ParseProjectFile(doc, WAYMARK_SOURCE_DIR "/tests/data/level/game.json", p, report);
    // Each problem is looked for by its text and no total is checked, so problems outside the
    // comfort group do not affect this part.
    EXPECT_TRUE(report.Contains(
        "/comfort/headBob: out of range: expected a number from 0 to 1, got a number (1.5)"));
    EXPECT_TRUE(report.Contains("/comfort/cameraShake: expected a number, got a string"));
    EXPECT_TRUE(report.Contains(
        "/comfort/headbob: unknown field \"headbob\" of Project.comfort; did you mean "
        "\"headBob\"?"));
    report = {};
    // 0 is the lower end of the range and must be accepted as a value, not treated as missing or
    // out of range.
    doc = Json::parse(R"({"scenes": [], "comfort": {"headBob": 0, "cameraShake": 0.25}})");
    ParseProjectFile(doc, WAYMARK_SOURCE_DIR "/tests/data/level/game.json", p, report);
    // Looks for the group's name anywhere in the report, which rules out a problem at either field
    // while leaving others aside.
    EXPECT_FALSE(report.Contains("comfort"));
    EXPECT_EQ(p.settings.comfort.headBob, 0.f);
    // 0.25 is exact in binary, so comparing floats for equality holds here.
    EXPECT_EQ(p.settings.comfort.cameraShake, 0.25f);
}

}  // namespace
}  // namespace waymark::test
