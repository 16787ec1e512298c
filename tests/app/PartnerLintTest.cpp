// What a component needs beyond its own fields (partners, references, a partner's asset) and the
// values that make it do nothing, and values beyond a field's range: each is reported by lint at
// the component's place, and by the run of the same level in the same words.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/RunWaymark.h"

namespace waymark::test {
namespace {

namespace fs = std::filesystem;

// One object of a level and the report it must draw. Other cases may refer to it by name, as
// Hunter does to Hero, so renaming an object means changing those references too.
struct Case {
    const char* object;
    const char* components;  // the object's "components" array
    // The first occurrence in the line counts, so the text must be long enough to be unique up to
    // there. Mime needs {"name": "bow" in full, because {"name": alone would match the object's
    // own opening brace.
    const char* at;          // the text of its line that the report points at
    const char* report;      // what follows the place, in lint's words and the run's alike
};

// One object a line, from line 2 on, so that each case's place can be worked out from its text.
std::string SceneText(const std::vector<Case>& cases, const char* support) {
    std::string text = "{\"objects\": [\n";
    // Place builds the same line again, character for character: spacing changed here must be
    // changed there too, or the expected columns are off.
    for (const Case& c : cases)
        text += std::string("  {\"name\": \"") + c.object + "\", \"components\": " + c.components +
                "},\n";
    // Each case ends with a comma, so support must hold at least one more object, or the array
    // would end in a comma, which JSON does not allow. Coming last, it leaves the cases' line
    // numbers alone.
    text += support;
    text += "\n]}\n";
    return text;
}

// Rebuilds the line SceneText wrote for case i and gives its place in the form both commands
// print. For Guard in the first test that is "Level.scene.json:2:36 (Guard) ": the indent, name
// and components key fill 34 columns, the array's bracket is column 35 and the component's brace
// 36.
std::string Place(const std::vector<Case>& cases, size_t i) {
    const std::string line = std::string("  {\"name\": \"") + cases[i].object +
                             "\", \"components\": " + cases[i].components + "},";
    const size_t column = line.find(cases[i].at);
    // EXPECT and not ASSERT, whose bare return does not compile in a function that returns a
    // value. If the text is not found, the column below wraps round to 0, which is no real place.
    EXPECT_NE(column, std::string::npos) << cases[i].at;
    return "Level.scene.json:" + std::to_string(i + 2) + ":" + std::to_string(column + 1) + " (" +
           cases[i].object + ") ";
}

// A project of one scene in a folder of the build tree, with the demo's humanoid model.
fs::path WriteProject(const std::string& name, const std::string& scene) {
    const fs::path dir = fs::path(WAYMARK_BINARY_DIR) / "tests" / name;
    // Starting from an empty folder drops what an earlier run left and lets copy_file below
    // succeed, since it fails when its target exists. Each caller needs a name of its own, or one
    // test would delete another's files.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before a command reads it.
    std::ofstream(dir / "game.json") << R"({"title": "Partners", "scenes": ["Level.scene.json"],
 "layers": {"8": "Interactable", "9": "Player"}})";
    std::ofstream(dir / "Level.scene.json") << scene;
    fs::copy_file(fs::path(WAYMARK_SOURCE_DIR) / "demo/assets/models/Humanoid.glb",
                  dir / "Humanoid.glb");
    // A talking character's state machine that lacks four of its six gestures.
    std::ofstream(dir / "Few.animparams.json") << R"({"model": "Humanoid.glb",
 "parameters": [{"name": "Smile", "type": "bool"}, {"name": "Talk", "type": "bool"},
                {"name": "Angry", "type": "trigger"}],
 "defaultState": "Idle", "states": [{"name": "Idle", "clip": "idle"}]})";
    return dir;
}

// Runs both commands on one project and looks for each case's report in both outputs. The
// lintPrefix is what lint writes before the place, severity the run's word for the same. Reports
// beyond the listed ones do not fail the test.
void ExpectAlike(const std::vector<Case>& cases, const fs::path& dir, const char* severity,
                 const char* lintPrefix) {
    const WaymarkRun lint = RunWaymark("lint '" + (dir / "game.json").string() + "'");
    const WaymarkRun run = RunWaymark("run '" + (dir / "game.json").string() + "' --frames 3");
    // Lint exits with 1 for warnings as well as for errors; both kinds of case come through here.
    EXPECT_EQ(lint.status, 1) << lint.output;
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string line = Place(cases, i) + cases[i].report;
        // Matches a whole line, the second form serving the first line of the output, which has no
        // newline before it. The anchored start matters when the prefix is empty: without it, a
        // line that begins with "warning: " would match too.
        EXPECT_TRUE(lint.Has("\n" + std::string(lintPrefix) + line + "\n") ||
                    lint.output.starts_with(lintPrefix + line + "\n"))
            << line << "\n"
            << lint.output;
        EXPECT_TRUE(run.Has(std::string(severity) + " " + line + "\n")) << line << "\n"
                                                                        << run.output;
    }
}

TEST(PartnerLintTest, MissingPartnersAndDesignerTrapsAreWarnedAtTheirPlaceByLintAndRun) {
    // The cases share one scene, so a partner that is sought scene-wide must not appear in any of
    // them: an IntractManager added to one would silence Lever's report. Talker's state machine
    // does declare Angry, but as a trigger, so the report still counts it among the missing bools.
    const std::vector<Case> cases = {
        // Partners on the component's own object.
        {"Guard", R"([{"type": "NavmeshNpcAi"}])", "{\"type\": \"NavmeshNpcAi\"",
         "[NavmeshNpcAi.agent]: needs a NavAgent on its own object"},
        {"Hunter", R"([{"type": "morvekChaseAI", "player": "Hero"}])",
         "{\"type\": \"morvekChaseAI\"",
         "[morvekChaseAI.agent]: needs a NavAgent on its own object"},
        {"Chaser", R"([{"type": "NavAgent"}, {"type": "morvekChaseAI"}])",
         "{\"type\": \"morvekChaseAI\"", "[morvekChaseAI.player]: is not set"},
        {"Neck", R"([{"type": "MultiAimConstraintControler"}])",
         "{\"type\": \"MultiAimConstraintControler\"",
         "[MultiAimConstraintControler.constraint]: needs an AimConstraint on its own object"},
        {"Keeper", R"([{"type": "morvekNPC"}])", "{\"type\": \"morvekNPC\"",
         "[morvekNPC.animator]: needs an AnimParams on its own object"},
        {"Talker",
         R"([{"type": "Model", "model": "Humanoid.glb"}, {"type": "AnimParams", "controller": "Few.animparams.json"}, {"type": "morvekNPC"}])",
         "{\"type\": \"morvekNPC\"",
         "[morvekNPC.animator]: the state machine \"Few.animparams.json\" has no bool parameter "
         "\"HoldFrame\", \"Angry\", \"HandsBehind\", \"Toilet\""},
        {"Eye", R"([{"type": "Renderer"}, {"type": "OnSightChecker", "layerMask": ["Player"]}])",
         "{\"type\": \"OnSightChecker\"", "[OnSightChecker]: needs a Collider on its own object"},
        {"Blind", R"([{"type": "Renderer"}, {"type": "BoxCollider"}, {"type": "OnSightChecker"}])",
         "{\"type\": \"OnSightChecker\"",
         "[OnSightChecker.layerMask]: is empty: the sight ray hits nothing, so OnSight is never "
         "raised"},
        {"Hidden",
         R"([{"type": "Renderer"}, {"type": "BoxCollider"}, {"type": "OnSightChecker", "layerMask": ["Player"]}])",
         "\"layerMask\"",
         "[OnSightChecker.layerMask]: leaves out the object's own layer 0: the sight ray never "
         "reaches its collider, so OnSight is never raised"},
        {"Painter", R"([{"type": "SetMaterial", "Objects": ["Hero", "Statue"]}])", "\"Statue\"",
         "[SetMaterial.Objects[1]]: Statue has no Renderer"},
        {"Head",
         R"([{"type": "Model", "model": "Humanoid.glb"}, {"type": "AimConstraint", "bones": ["Neck", "Haed"]}])",
         "\"Haed\"",
         "[AimConstraint.bones[1]]: the model has no bone \"Haed\"; did you mean \"Head\"?"},
        {"Dancer",
         R"([{"type": "Model", "model": "Humanoid.glb"}, {"type": "ClipPlayer", "playOnStart": "idel"}])",
         "\"playOnStart\"",
         "[ClipPlayer.playOnStart]: no clip state \"idel\"; did you mean \"idle\"?"},
        {"Mime",
         R"([{"type": "Model", "model": "Humanoid.glb"}, {"type": "ClipPlayer", "states": [{"name": "bow"}]}])",
         "{\"name\": \"bow\"",
         "[ClipPlayer.states[0]]: state \"bow\": the model has no clip \"bow\""},
        // Partners anywhere in the scene (or kept across loads).
        {"Lever", R"([{"type": "IntractableObject"}])", "{\"type\": \"IntractableObject\"",
         "[IntractableObject.manager]: needs an IntractManager in its scene or kept across loads; "
         "there is none"},
        {"Cup", R"([{"type": "BoxCollider"}, {"type": "PhysicsBody"}, {"type": "PickableObject"}])",
         "{\"type\": \"PickableObject\"",
         "[PickableObject.pickupManager]: needs a PickupManager in its scene or kept across "
         "loads; there is none"},
        {"Line", R"([{"type": "SetDialog"}])", "{\"type\": \"SetDialog\"",
         "[SetDialog.dialogSystem]: needs a DialogSystem in its scene or kept across loads; there "
         "is none"},
        // Values that make a component do nothing.
        {"Gun", R"([{"type": "RaycastShoot", "RayRadius": 0}])", "\"RayRadius\"",
         "[RaycastShoot.RayRadius]: is 0: the ray has no length and hits nothing"},
        {"Hero", R"([{"type": "PlayerControlerManager", "groundMask": 1}])", "\"groundMask\"",
         "[PlayerControlerManager.groundMask]: includes the player's own layer 0: the ground test "
         "hits the player itself, so it is always grounded"},
        {"Settings", R"([{"type": "SettingsSystem", "SensitivitySlider": "Knob"}])",
         "\"SensitivitySlider\"",
         "[SettingsSystem.SensitivitySlider]: the slider \"Knob\" ends at 1, but the setting is "
         "kept from 0 to 100 (50 neutral): give it a maxValue of 100"},
    };
    // Painter and Settings refer to these. Statue exists but has no Renderer, and Knob is a Slider
    // with no maxValue given, so it ends at the 1 that the report sets against the setting's 100.
    const char* support =
        R"(  {"name": "Statue", "components": []},
  {"name": "Knob", "components": [{"type": "Slider"}]})";
    const fs::path dir = WriteProject("partners", SceneText(cases, support));
    ExpectAlike(cases, dir, "WARNING", "warning: ");

    // The same level with its partners given is clean.
    const std::vector<Case> fixed = {
        {"Guard", R"([{"type": "NavAgent"}, {"type": "NavmeshNpcAi"}])", "", ""},
        {"Eye",
         R"([{"type": "Renderer"}, {"type": "BoxCollider"}, {"type": "OnSightChecker", "layerMask": ["Default"]}])",
         "", ""},
        {"Talker",
         R"([{"type": "Model", "model": "Humanoid.glb"}, {"type": "AnimParams", "controller": "Few.animparams.json"}])",
         "", ""},
        {"Lever", R"([{"type": "IntractableObject"}, {"type": "IntractManager"}])", "", ""},
        {"Head",
         R"([{"type": "Model", "model": "Humanoid.glb"}, {"type": "AimConstraint", "bones": ["Neck", "Head"]}])",
         "", ""},
    };
    // Only SceneText reads the fixed cases, which is why their last two fields can stay empty.
    const fs::path clean = WriteProject("partners-given", SceneText(fixed, R"(  {"name": "X"})"));
    const WaymarkRun lint = RunWaymark("lint '" + (clean / "game.json").string() + "'");
    // A warning alone makes lint exit with 1, so a status of 0 means that not even one was given.
    EXPECT_EQ(lint.status, 0) << lint.output;
}

// The DialogSystem a line of dialog needs must have its panel, prompt and text label.
TEST(PartnerLintTest, ADialogSystemWithoutItsPanelPromptOrLabelIsWarned) {
    // Each case leaves out a different one of the three references and points the other two at
    // objects of this same list. Label carries a TextLabel so that DialogText has one to refer to.
    const std::vector<Case> cases = {
        {"Panel", R"([{"type": "DialogSystem", "ContinueText": "Prompt", "DialogText": "Label"}])",
         "{\"type\": \"DialogSystem\"", "[DialogSystem.DialogUI]: is not set"},
        {"Prompt", R"([{"type": "DialogSystem", "DialogUI": "Panel", "DialogText": "Label"}])",
         "{\"type\": \"DialogSystem\"", "[DialogSystem.ContinueText]: is not set"},
        {"Label",
         R"([{"type": "TextLabel"}, {"type": "DialogSystem", "DialogUI": "Panel", "ContinueText": "Prompt"}])",
         "{\"type\": \"DialogSystem\"", "[DialogSystem.DialogText]: is not set"},
    };
    const fs::path dir = WriteProject("partners-dialog", SceneText(cases, R"(  {"name": "X"})"));
    ExpectAlike(cases, dir, "WARNING", "warning: ");
}

TEST(PartnerLintTest, ValuesBeyondARangeAreTheSameProblemInLintAndRun) {
    // A bad number inside an array is reported at the number, a bad single field at its key:
    // Crate's place is 2:69, the minus sign, and Fader's is 3:66, the quote that opens _duration.
    const std::vector<Case> cases = {
        {"Crate", R"([{"type": "BoxCollider", "size": [-1, 1, 1]}])", "-1",
         "[BoxCollider.size[0]]: out of range: expected each number of at least 0, got an "
         "integer (-1)"},
        {"Fader", R"([{"type": "VisualElementFade", "_duration": 0}])", "\"_duration\"",
         "[VisualElementFade._duration]: out of range: expected a number from 0.01 to 10, got an "
         "integer (0)"},
    };
    const fs::path dir = WriteProject("ranges", SceneText(cases, R"(  {"name": "X"})"));
    ExpectAlike(cases, dir, "ERROR", "");
}

// A manager kept across loads from scene 0 is the partner of the levels after it: lint knows it
// from the build order, a load from what the world keeps; a level opened alone has none.
TEST(PartnerLintTest, APartnerKeptAcrossLoadsServesTheLaterScenes) {
    const fs::path dir = fs::path(WAYMARK_BINARY_DIR) / "tests" / "partners-kept";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "game.json")
        << R"({"title": "Kept", "scenes": ["Init.scene.json", "Level.scene.json"]})";
    std::ofstream(dir / "Init.scene.json") << R"({"objects": [{"name": "GameManager",
  "components": [{"type": "LevelManager", "_startingSceneRT": "Level"}, {"type": "IntractManager"}]}]})";
    // Lever has no manager in its own scene. The text stays on one line because the place expected
    // at the end counts columns in it.
    std::ofstream(dir / "Level.scene.json")
        << R"({"objects": [{"name": "Lever", "components": [{"type": "IntractableObject"}]}]})";
    const std::string game = "'" + (dir / "game.json").string() + "'";
    const WaymarkRun lint = RunWaymark("lint " + game);
    // Status 0 shows that lint counted the manager in Init for Level's Lever.
    EXPECT_EQ(lint.status, 0) << lint.output;
    const WaymarkRun run = RunWaymark("run " + game + " --frames 5");
    // The warning would name the missing IntractManager, so the name must not turn up in the
    // output at all.
    EXPECT_FALSE(run.Has("IntractManager")) << run.output;
    // Starting at Level passes over Init, so its manager is never created.
    const WaymarkRun alone = RunWaymark("run " + game + " --scene Level --frames 2");
    // Column 47 is the component's brace: the objects array opens at column 13, the object at 14
    // and the components array at 46.
    EXPECT_TRUE(
        alone.Has("WARNING Level.scene.json:1:47 (Lever) [IntractableObject.manager]: "
                  "needs an IntractManager in its scene or kept across loads; there is "
                  "none"))
        << alone.output;
}

}  // namespace
}  // namespace waymark::test
