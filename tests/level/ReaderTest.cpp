// The readers of outside data met with what a fuzzer or a hurried designer gives them: places of
// problems, paths that are not files, very long lists, numbers written loosely, images that claim
// more than they hold, and event lists that call objects kept across scene loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "level/LevelTestTypes.h"
#include "support/LevelSnippet.h"
#include "support/WorldFixture.h"
#include "waymark/app/InputScript.h"
#include "waymark/input/InputAction.h"
#include "waymark/level/JsonTree.h"
#include "waymark/level/ProjectFile.h"
#include "waymark/render/Texture.h"

namespace waymark::test {
namespace {

TEST(JsonPlaces, KeysAndElementsArePlacedPastCommentsAndUnknownPointersFallBackToTheirParent) {
    const char* text = R"({
  // a comment with "quotes" and , commas
  "objects": [
    {"name": "A"},
    /* another */ {"name": "B", "components": [{"type": "X"}]}
  ]
})";
    auto places = LocateJsonPointers(
        text, {"/objects", "/objects/1", "/objects/1/components/0/type", "/objects/1/nope", ""});
    auto at = [&](const std::string& p) {
        return std::to_string(places[p].line) + ":" + std::to_string(places[p].column);
    };
    EXPECT_EQ(at("/objects"), "3:3");
    EXPECT_EQ(at("/objects/1"), "5:19");
    EXPECT_EQ(at("/objects/1/components/0/type"), "5:49");
    // No such member exists, so the place is that of "/objects/1", the nearest thing that does.
    EXPECT_EQ(at("/objects/1/nope"), "5:19");
    EXPECT_EQ(at(""), "1:1");
}

// Level files are read by simdjson when they are plain JSON; whatever it cannot take as
// nlohmann-json would goes to the exact reader, so values and messages are that reader's.
TEST(FastReader, ReadsValuesAsTheExactReaderDoesAndLeavesTheRestToIt) {
    JsonTree tree;
    // The "//" inside the string must survive while the real comments are dropped.
    // 18446744073709551615 is the largest 64-bit unsigned value, the last integer that needs no
    // double.
    ASSERT_TRUE(JsonTree::ParseFast(
        "// a comment\n{\"z\": [1, -2, 1.5, 18446744073709551615, \"//x\u00e9\", true, null],"
        " /* and another */ \"a\": {}}",
        tree));
    const JsonNode& z = tree.root()["z"];
    EXPECT_EQ(tree.root().items()[0].key, "a");  // members in key order
    EXPECT_TRUE(z[0].is_number_unsigned());
    // In nlohmann-json's terms an unsigned number is an integer too, so the second half is what
    // shows that -2 is held as signed.
    EXPECT_TRUE(z[1].is_number_integer() && !z[1].is_number_unsigned());
    EXPECT_TRUE(z[2].is_number_float());
    EXPECT_EQ(z[3].get_uint64(), 18446744073709551615ull);
    EXPECT_EQ(z[4].str(), "//x\xc3\xa9");
    EXPECT_TRUE(z[5].get_bool() && z[6].is_null());

    struct Case {
        std::string text;
        bool loads;
    };
    // Texts the fast reader must hand over, whether or not they load in the end. The failing ones
    // are a repeated key, a number too large for a double, an open comment, a trailing comma, a
    // raw control character, a NUL and arrays nested 600 deep. The NUL case gives its length, 51,
    // because a plain C string would end at the NUL.
    const Case cases[] = {
        {"{\"a\": -0}", true},                              // a signed zero
        {"\xEF\xBB\xBF{\"a\": 1}", true},                   // a byte order mark
        {"{\"a\": 123456789012345678901234567890}", true},  // beyond 64 bits: a double
        {"{\"a\": 1, \"a\": 2}", false},
        {"{\"a\": 1e400}", false},
        {"{\"a\": 1 /* never closed", false},
        {"{\"a\": [1,]}", false},
        {"{\"a\": \"\x01\"}", false},
        {std::string("{\"a\": 1} // a NUL \0 ends this comment, ] then fails", 51), false},
        {std::string(600, '[') + std::string(600, ']'), false},
    };
    for (const Case& c : cases) {
        // Cut to 40 characters, since the nested case is 1200 long.
        SCOPED_TRACE(c.text.substr(0, 40));
        JsonTree fast;
        EXPECT_FALSE(JsonTree::ParseFast(c.text, fast));
        LevelReport exact, ours;
        auto doc = ParseLevelJson(c.text, "f.json", exact);
        auto read = JsonTree::Parse(c.text, "f.json", ours);
        EXPECT_EQ(doc.has_value(), c.loads);
        EXPECT_EQ(read != nullptr, c.loads);
        // Comparing the reports as well as the outcome keeps the wording and places of errors the
        // same whichever way a file is read.
        EXPECT_EQ(ours.Lines(), exact.Lines());
        if (doc && read) {
            EXPECT_EQ(ToJson(read->root()), *doc);
        }
    }
    LevelReport report;
    // The integer -0 has the value 0, so only its kind still shows the sign: a plain 0 would be
    // unsigned.
    auto minusZero = JsonTree::Parse("[-0]", "f.json", report);
    ASSERT_TRUE(minusZero);
    EXPECT_FALSE(minusZero->root()[0].is_number_unsigned());
}

// A document over a megabyte is read a piece at a time (the top level's members, and each
// element of a large array on its own): it must read as the whole would, broken ones included.
TEST(FastReader, ALargeDocumentReadInPiecesIsTheWholeDocument) {
    std::string objects;
    for (int i = 0; i < 12000; ++i)
        objects += std::string(i ? ",\n" : "") + "{\"name\": \"Box" + std::to_string(i) +
                   "\", \"position\": [" + std::to_string(i) +
                   ".5, -1, 2e3], \"tags\": [\"a\\\"b\", "
                   "\"\\u00e9\"], \"on\": " +
                   (i % 2 ? "true" : "false") + ", \"x\": null}";
    // The spaces around the colon and before the comma are deliberate: "] ," occurs only where the
    // big array ends, because the inner arrays are followed by "]," without a space. The trailing
    // comma case below finds its spot by that.
    const std::string whole =
        " {\"version\": 2, \"objects\" : [" + objects + "] ,\"after\": {\"k\": []}}\n";
    ASSERT_GT(whole.size(), 1u << 20);
    struct Case {
        const char* what;
        std::string text;
        bool loads;
    };
    // Each broken text is the whole with one small edit, so it is still large enough to be read in
    // pieces. The repeated key replaces the 7 characters of "after", quotes included, and can only
    // be noticed by comparing the top level's members with each other.
    const Case cases[] = {
        {"whole", whole, true},
        {"an element broken inside", whole.substr(0, 700000) + "}" + whole.substr(700000), false},
        {"a comma before the array's end", std::string(whole).replace(whole.find("] ,"), 1, ",]"),
         false},
        {"a key twice", std::string(whole).replace(whole.find("\"after\""), 7, "\"objects\""),
         false},
        {"text after the end", whole + "1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelReport exact, ours;
        auto doc = ParseLevelJson(c.text, "f.json", exact);
        auto read = JsonTree::Parse(c.text, "f.json", ours);
        ASSERT_EQ(doc.has_value(), c.loads);
        ASSERT_EQ(read != nullptr, c.loads);
        EXPECT_EQ(ours.Lines(), exact.Lines());
        if (doc && read) {
            // Compared inside EXPECT_TRUE because EXPECT_EQ would print both documents, over a
            // megabyte each, on failure.
            EXPECT_TRUE(ToJson(read->root()) == *doc);
        }
    }
}

TEST(JsonPlaces, LintLinesNameTheObject) {
    LevelReport report;
    // The first file exists under the source directory, so its line gains a position and the
    // object's name, which take the place of "/objects/0" in the pointer. The second cannot be
    // opened and keeps the plain form with the full path.
    report.Add("tests/data/app/broken/scenes/UnknownComponent.scene.json",
               "/objects/0/components/0/type", "unknown component type");
    report.Add("nowhere.json", "/objects/0", "no such file: plain form");
    auto lines = report.PlacedLines(WAYMARK_SOURCE_DIR);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              "tests/data/app/broken/scenes/UnknownComponent.scene.json:1:54 (GameManager) "
              "[components[0].type]: unknown component type");
    EXPECT_EQ(lines[1], "nowhere.json [objects[0]]: no such file: plain form");
}

// A folder where a file is expected is said to be a folder, wherever it is named.
TEST(NonFilePaths, AreNamedForWhatTheyAre) {
    const std::filesystem::path dir = WAYMARK_SOURCE_DIR "/tests/data/loader";
    LevelReport report;
    ProjectFile p;
    EXPECT_FALSE(LoadProjectFile(dir, p, report));
    EXPECT_TRUE(report.Contains("loader: is a directory, not a file")) << report.Lines()[0];

    // Relative names are resolved against the folder of the project file, where "kept" and "lint"
    // are themselves folders. Both are reported from one call, so the first problem does not stop
    // the reading.
    report = {};
    auto doc = Json::parse(R"({"scenes": ["kept"], "inputActions": "lint"})");
    EXPECT_FALSE(ParseProjectFile(doc, dir / "game.json", p, report));
    EXPECT_TRUE(report.Contains("/scenes/0: scene file \"kept\" is a directory, not a file"));
    EXPECT_TRUE(report.Contains("/inputActions: \"lint\" is a directory, not a file"));

    std::vector<std::string> errors;
    EXPECT_EQ(LoadActionSetFile(nullptr, dir.string(), errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("is a directory, not an action set file"), std::string::npos);

    InputScript script;
    std::vector<InputScriptError> scriptErrors;
    EXPECT_FALSE(script.Load(dir, scriptErrors));
    ASSERT_EQ(scriptErrors.size(), 1u);
    // A problem with the file as a whole has no line number, unlike the ones found in a script's
    // text.
    EXPECT_EQ(scriptErrors[0].ToString("loader"), "loader: is a directory, not an input script");
    // Cleared so that the count of one below belongs to the second Load alone.
    scriptErrors.clear();
    EXPECT_FALSE(script.Load(dir / "missing.txt", scriptErrors));
    ASSERT_EQ(scriptErrors.size(), 1u);
    EXPECT_EQ(scriptErrors[0].ToString("missing.txt"), "missing.txt: input script not found");
}

TEST(InputScriptNames, UnknownKeysAndButtonsSuggestTheNearest) {
    struct Case {
        const char* line;
        const char* expected;
    } cases[] = {
        {"3 key down spce", "3: unknown key \"spce\"; did you mean \"space\"?"},
        {"3 mouse tap lefft", "3: unknown mouse button \"lefft\"; did you mean \"left\"?"},
        {"3 gamepad down buttonSouht",
         "3: unknown gamepad button \"buttonSouht\"; did you mean \"buttonSouth\"?"},
    };
    for (const Case& c : cases) {
        InputScript script;
        std::vector<InputScriptError> errors;
        EXPECT_FALSE(script.Parse(std::string("\n\n") + c.line, errors)) << c.line;
        ASSERT_EQ(errors.size(), 1u) << c.line;
        EXPECT_EQ(errors[0].ToString(""), std::string(":") + c.expected);
    }
}

// Name checks go through sets: these sizes took minutes (tags) and seconds (actions) when every
// name was compared with every other.
TEST(LongLists, ManyTagsAndActionsAreCheckedInLinearTime) {
    // Tags t0 to t299999, followed by t7 a second time when the document is put together.
    std::string tags;
    constexpr int kTags = 300000;
    for (int i = 0; i < kTags; ++i)
        tags += (i ? ",\"t" : "\"t") + std::to_string(i) + "\"";
    LevelReport report;
    ProjectFile p;
    auto doc =
        ParseLevelJson(R"({"scenes": [], "tags": [)" + tags + ", \"t7\"]}", "game.json", report);
    ASSERT_TRUE(doc);
    ParseProjectFile(*doc, "game.json", p, report);
    EXPECT_EQ(p.settings.tags.size(), size_t(kTags)) << "a tag given twice counts once";

    World world;
    world.settings().tags = p.settings.tags;
    std::string objects;
    // Uses the last tags, t299999 down to t298000, which a search from the front of the list would
    // reach latest.
    for (int i = 0; i < 2000; ++i)
        objects += (i ? ",{\"name\": \"o\", \"tag\": \"t" : "{\"name\": \"o\", \"tag\": \"t") +
                   std::to_string(kTags - 1 - i) + "\"}";
    EXPECT_TRUE(CheckLevelSnippet(world, "{\"objects\": [" + objects + "]}").empty());
    // Misspellings are not each compared with every one of so many tags.
    std::string unknown = objects;
    // Offset 8 from the match is the first letter of the tag's value, so "t299999" becomes
    // "u299999". No known tag starts with u, so all 2000 objects are now wrong.
    for (size_t at = 0; (at = unknown.find("\"tag\": \"t", at)) != std::string::npos; ++at)
        unknown[at + 8] = 'u';
    auto problems = CheckLevelSnippet(world, "{\"objects\": [" + unknown + "]}");
    ASSERT_EQ(problems.size(), 2000u);
    EXPECT_NE(problems[0].find("unknown tag \"u299999\""), std::string::npos) << problems[0];

    // Actions A0 to A49999, then A7 once more. Unlike a repeated tag, a repeated action makes the
    // whole set fail, with that one error and a null result.
    std::string set = "set Big\nmap Player\n";
    constexpr int kActions = 50000;
    for (int i = 0; i < kActions; ++i)
        set += "    action A" + std::to_string(i) + " button\n        binding <Keyboard>/e\n";
    set += "    action A7 button\n";
    std::vector<std::string> errors;
    EXPECT_EQ(InputActionAsset::Parse(nullptr, set, "big", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("duplicate action \"A7\""), std::string::npos) << errors[0];
}

class LooseNumbers : public WorldFixture {};

// Also covers the other direction, the integer 2 given to an operation that takes a float.
TEST_F(LooseNumbers, AnIntegerWrittenWithAZeroFractionFitsIntFieldsAndArguments) {
    auto errors = LoadLevelSnippet(*world, R"({"objects": [
        {"name": "Root", "components": [{"type": "TestTarget"}]},
        {"name": "A", "components": [{"type": "TestKinds", "count": 3.0, "numbers": [1.0, -2.0],
         "OnFire": [{"target": "Root", "component": "TestTarget", "operation": "_Load", "argument": 4.0},
                    {"target": "Root", "component": "TestTarget", "operation": "_Scale", "argument": 2}]}]}]})");
    ASSERT_TRUE(errors.empty()) << errors.front();
    auto& k = *world->FindObject("A")->GetComponent<TestKinds>();
    EXPECT_EQ(k.count, 3);
    EXPECT_EQ(k.numbers, (std::vector<int32_t>{1, -2}));
    k.OnFire.Raise();
    // "load#4" shows that 4.0 chose the int32_t overload, as the string one would record "load:".
    // The order is that of the list, and std::to_string prints a float with six decimals.
    EXPECT_EQ(world->FindObject("Root")->GetComponent<TestTarget>()->calls,
              (std::vector<std::string>{"load#4", "scale:2.000000"}));
}

class KeptCalls : public WorldFixture {};

// The list is bound when its scene loads, but the kept object is looked up when it is raised:
// absent then, the entry is reported and skipped; present later, it is called.
TEST_F(KeptCalls, AreFoundWhenTheListIsRaised) {
    auto errors = LoadLevelSnippet(*world, R"({"objects": [
        {"name": "A", "components": [{"type": "TestKinds",
         "OnFire": [{"target": {"persistent": "Manager/Inner"}, "component": "TestTarget", "operation": "_Load", "argument": 2}]}]}]})");
    // Loading succeeds although no Manager exists yet: a persistent target is not required at this
    // point.
    ASSERT_TRUE(errors.empty()) << errors.front();
    auto& k = *world->FindObject("A")->GetComponent<TestKinds>();
    k.OnFire.Raise();
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0],
              "(A) [TestKinds.OnFire]: entry 0 ((persistent) "
              "Manager/Inner.TestTarget._Load) calls \"Manager/Inner\", which is not kept across "
              "scene loads now; skipped");

    // The names and nesting match the path "Manager/Inner", so only being kept or not can make the
    // difference in the next raise.
    SceneObject& manager = Create("Manager");
    SceneObject& inner = Create("Inner", &manager);
    auto& target = inner.AddComponent<TestTarget>();
    k.OnFire.Raise();
    EXPECT_TRUE(target.calls.empty()) << "an object of a loaded scene is not a kept one";
    // Keeping the parent is enough for Inner to be found through it.
    world->DontDestroyOnLoad(manager);
    // Raised twice to show that the earlier misses are not remembered and that each raise makes
    // one call.
    k.OnFire.Raise();
    k.OnFire.Raise();
    EXPECT_EQ(target.calls, (std::vector<std::string>{"load#2", "load#2"}));
}

TEST(ImageHeaders, ASizeBeyondTheLimitIsRefusedBeforeDecoding) {
    // An uncompressed true-colour TGA header claiming 42405 x 8359 pixels, with 78 bytes of data.
    std::vector<uint8_t> tga(96, 0);
    // Fields of the 18-byte TGA header: the image type, then width and height as 16-bit values
    // with the low byte first, then bits per pixel. 42405 is 165 * 256 + 165, and 8359 is 32 * 256
    // + 167.
    tga[2] = 2;
    tga[12] = 42405 & 0xFF;
    tga[13] = 42405 >> 8;
    tga[14] = 8359 & 0xFF;
    tga[15] = 8359 >> 8;
    tga[16] = 32;
    Image image;
    // Decoded at 4 bytes a pixel this would take about 1.4 GB, so the claimed size has to be
    // checked before memory is set aside for it.
    const Result tooBig = DecodeImage(tga, image);
    EXPECT_FALSE(tooBig);
    EXPECT_EQ(tooBig.message(), "image is 42405 x 8359 pixels; at most 8192 x 8192 is allowed");
    EXPECT_TRUE(image.empty());

    // The same bytes with the size changed to 2 x 1 decode, which shows that the size alone caused
    // the refusal. The image needs 2 * 1 * 4 = 8 bytes, and the rest of the 78 are left over.
    tga[12] = 2;
    tga[13] = 0;
    tga[14] = 1;
    tga[15] = 0;
    const Result small = DecodeImage(tga, image);
    ASSERT_TRUE(small) << small.message();
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.rgba.size(), 8u);
}

}  // namespace
}  // namespace waymark::test
