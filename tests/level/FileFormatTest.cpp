// The files a project is made of besides its scenes (the project file, materials, mixers, state
// machines, clips, data assets) are read through the registry: a broken one is reported at its
// place with the scene loader's words, and a sound one loads every value it gives.

#include <gtest/gtest.h>

#include "support/AssetFolder.h"
#include "waymark/anim/AnimStateMachine.h"
#include "waymark/anim/AnimationClip.h"
#include "waymark/audio/AudioMixer.h"
#include "waymark/level/AssetKinds.h"
#include "waymark/render/Material.h"
#include "waymark/render/Texture.h"

namespace waymark::test {
namespace {

// One row of the table below: a broken file and the first message its load must give. The rows are
// plain C strings, so the table owns nothing and each case can be added without touching the test
// body.
struct BadFile {
    // Becomes the test's name once every character that is not a letter or digit is turned into an
    // underscore, so two rows must still differ after that. GoogleTest refuses duplicate names
    // within one instantiation.
    const char* what;
    // Chooses the route through the test: "project" is read as game.json, while anything else must
    // match a registered kind letter for letter, because it picks both the loader and the file
    // ending.
    const char* kind;  // the asset kind, or "project"
    // Written to disk unchanged, so its spaces and line breaks count: the line and column in the
    // expected message are positions in this text. Reformatting a row moves them.
    const char* text;
    // Compared in full, as file:line:column [key path]: message, with line and column counted from
    // 1. For a keyed value the column is that of the key's opening quote; for an array element it
    // is that of the element. In {"scenes": ["scenes/B.scene.json"]} the key starts at column 2
    // and the first element at column 13, which is why the missing scene is reported at 1:13.
    // Problems of the whole file carry no position, as in "game.json: expected an object".
    const char* expected;  // the first problem, placed as lint prints it
};

// Files are written as f.<kind ending>; the project's scenes/A.scene.json exists.
const BadFile kBadFiles[] = {
    // Project files.
    {"project: not an object", "project", "[1]",
     "game.json: expected an object, got an array of 1"},
    {"project: misspelt section", "project",
     "{\"scenes\": [\"scenes/A.scene.json\"],\n \"phyiscs\": {}}",
     "game.json:2:2 [phyiscs]: unknown field \"phyiscs\" of Project; did you mean \"physics\"?"},
    {"project: step out of range", "project",
     R"({"scenes": ["scenes/A.scene.json"], "physics": {"fixedTimestep": 0}})",
     "game.json:1:49 [physics.fixedTimestep]: out of range: expected a number above 0 to 1, got "
     "an integer (0)"},
    {"project: comfort not a number", "project",
     R"({"scenes": ["scenes/A.scene.json"], "comfort": {"headBob": "off"}})",
     "game.json:1:49 [comfort.headBob]: expected a number, got a string (\"off\")"},
    {"project: samples not a power of two", "project",
     R"({"scenes": ["scenes/A.scene.json"], "rendering": {"msaa": 3}})",
     "game.json:1:51 [rendering.msaa]: expected samples per pixel: 1 (off), 2, 4 or 8, got an "
     "integer (3)"},
    {"project: no scene", "project", R"({"scenes": []})",
     "game.json:1:2 [scenes]: expected a list of at least one value"},
    {"project: missing scene file", "project", R"({"scenes": ["scenes/B.scene.json"]})",
     "game.json:1:13 [scenes[0]]: scene file \"scenes/B.scene.json\" not found"},
    {"project: scene outside", "project", R"({"scenes": ["../A.scene.json"]})",
     "game.json:1:13 [scenes[0]]: expected a path relative to the project folder, inside it"},
    {"project: empty tag", "project", R"({"scenes": ["scenes/A.scene.json"], "tags": ["a", ""]})",
     "game.json:1:51 [tags[1]]: expected a tag name, got an empty string"},
    {"project: layer number", "project",
     R"({"scenes": ["scenes/A.scene.json"], "layers": {"32": "Far"}})",
     "game.json:1:48 [layers[32]]: expected a layer number from 0 to 31, got \"32\""},
    {"project: layer name not a text", "project",
     R"({"scenes": ["scenes/A.scene.json"], "layers": {"8": 3}})",
     "game.json:1:48 [layers[8]]: expected a string, got an integer (3)"},
    {"project: no build order", "project", R"({"title": "T"})",
     "game.json: missing key \"scenes\": the build order of scene files, index 0 first"},

    // Materials.
    {"material: colour beyond float range", "material", R"({"color": [1e39, 0, 0]})",
     "f.material.json:1:12 [color[0]]: out of range: expected a number from -3.4e38 to 3.4e38, got "
     "a number (1e+39)"},
    {"material: colour of two numbers", "material", R"({"color": [1, 0]})",
     "f.material.json:1:2 [color]: expected a colour ([r, g, b], [r, g, b, a] from 0 to 1, or "
     "\"#RRGGBB\" / \"#RRGGBBAA\"), got an array of 2"},
    {"material: misspelt key", "material", "{\n  \"colour\": [1, 1, 1]}",
     "f.material.json:2:3 [colour]: unknown field \"colour\" of Material; did you mean "
     "\"color\"?"},
    {"material: texture not a path", "material", R"({"texture": 5})",
     "f.material.json:1:2 [texture]: expected the path of a texture file, got an integer (5)"},
    {"material: missing texture", "material", R"({"normalMap": "none.png"})",
     "f.material.json:1:2 [normalMap]: texture file \"none.png\" not found"},
    {"material: tiling of 0", "material", R"({"tiling": [2, 0]})",
     "f.material.json:1:16 [tiling[1]]: out of range: expected each number above 0, got an "
     "integer (0)"},
    {"material: negative world tiling", "material", R"({"worldTiling": -1})",
     "f.material.json:1:2 [worldTiling]: out of range: expected a number of at least 0, got an "
     "integer (-1)"},

    // Mixers.
    {"mixer: level above a fader", "mixer", R"({"exposedParameters": {"MasterVolume": 50}})",
     "f.mixer.json:1:24 [exposedParameters.MasterVolume]: out of range: expected a number from "
     "-80 to 20, got an integer (50)"},
    {"mixer: level not a number", "mixer", R"({"exposedParameters": {"Music": "x"}})",
     "f.mixer.json:1:24 [exposedParameters.Music]: expected a number, got a string (\"x\")"},
    {"mixer: no parameter name", "mixer", R"({"exposedParameters": {"": 0}})",
     "f.mixer.json:1:24 [exposedParameters.]: expected a parameter name, got an empty key"},
    {"mixer: parameters not an object", "mixer", R"({"exposedParameters": [0]})",
     "f.mixer.json:1:2 [exposedParameters]: expected an object of parameter names and levels in "
     "dB, got an array of 1"},
    {"mixer: misspelt key", "mixer", R"({"nmae": "Master"})",
     "f.mixer.json:1:2 [nmae]: unknown field \"nmae\" of AudioMixer; did you mean \"name\"?"},

    // State machines (the states: "A" and "B", parameters "On" a bool, "Go" a trigger, "S" a
    // float, unless the row gives its own).
    {"states: no states", "animation states", R"({"states": []})",
     "f.animparams.json:1:2 [states]: expected at least one state"},
    {"states: misspelt key of a state", "animation states",
     R"({"states": [{"name": "A", "lop": false}]})",
     "f.animparams.json:1:27 [states[0].lop]: unknown field \"lop\" of AnimStateMachine.state; did "
     "you mean \"loop\"?"},
    {"states: speed beyond float range", "animation states",
     R"({"states": [{"name": "A", "speed": 1e39}]})",
     "f.animparams.json:1:27 [states[0].speed]: out of range: expected a number from -3.4e38 to "
     "3.4e38, got a number (1e+39)"},
    {"states: state without a name", "animation states", R"({"states": [{"clip": "a"}]})",
     "f.animparams.json:1:13 [states[0].name]: missing key \"name\": expected a name"},
    {"states: unknown parameter type", "animation states",
     R"({"parameters": [{"name": "On", "type": "boool"}], "states": [{"name": "A"}]})",
     "f.animparams.json:1:32 [parameters[0].type]: unknown value \"boool\"; did you mean "
     "\"bool\"?"},
    {"states: parameter without a type", "animation states",
     R"({"parameters": [{"name": "On"}], "states": [{"name": "A"}]})",
     "f.animparams.json:1:17 [parameters[0].type]: missing key \"type\": expected bool, trigger or "
     "float"},
    {"states: bool default a number", "animation states",
     R"({"parameters": [{"name": "On", "type": "bool", "default": 1}], "states": [{"name": "A"}]})",
     "f.animparams.json:1:48 [parameters[0].default]: expected a bool, got an integer (1)"},
    {"states: float default a bool", "animation states",
     R"({"parameters": [{"name": "S", "type": "float", "default": true}], "states": [{"name": "A"}]})",
     "f.animparams.json:1:48 [parameters[0].default]: expected a number, got a bool (true)"},
    {"states: negative blend", "animation states",
     R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "exitTime": 1, "duration": -1}]})",
     "f.animparams.json:1:85 [transitions[0].duration]: out of range: expected a number of at "
     "least 0, got an integer (-1)"},
    {"states: transition to an unknown state", "animation states",
     R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "any", "to": "C", "exitTime": 1}]})",
     "f.animparams.json:1:76 [transitions[0].to]: no state \"C\"; did you mean \"A\"?"},
    {"states: float condition with both bounds", "animation states",
     R"({"parameters": [{"name": "S", "type": "float"}], "states": [{"name": "A"}],
         "transitions": [{"from": "A", "to": "A", "when": [{"parameter": "S", "greater": 1, "less": 2}]}]})",
     "f.animparams.json:2:60 [transitions[0].when[0]]: float parameter \"S\" needs one of "
     "\"greater\" or \"less\""},
    {"states: bool condition with a bound", "animation states",
     R"({"parameters": [{"name": "On", "type": "bool"}], "states": [{"name": "A"}],
         "transitions": [{"from": "A", "to": "A", "when": [{"parameter": "On", "greater": 1}]}]})",
     "f.animparams.json:2:60 [transitions[0].when[0]]: bool parameter \"On\" needs \"is\": true or "
     "false"},

    // Data assets.
    {"bobbing: misspelt state", "bobbing properties", R"({"SelectedState": "isWalkin"})",
     "f.bobbing.json:1:2 [SelectedState]: unknown value \"isWalkin\"; did you mean "
     "\"isWalking\"?"},
    {"footsteps: missing sound", "player audio info", R"({"audioClips": ["none.wav"]})",
     "f.footsteps.json:1:17 [audioClips[0]]: sound clip file \"none.wav\" not found"},

    // Clip files.
    {"clip: no model", "animation clip", R"({"clip": "idle"})",
     "f.clip.json:1:1 [model]: missing key \"model\""},
    {"clip: clip not a name", "animation clip", R"({"model": "m.glb", "clip": 3})",
     "f.clip.json:1:20 [clip]: expected a string, got an integer (3)"},
    {"clip: misspelt clip", "animation clip", R"({"model": "m.glb", "clip": "idel"})",
     "f.clip.json:1:20 [clip]: model \"m.glb\" has no clip \"idel\"; did you mean \"idle\"?"},
};

// Looks up the file ending of an asset kind, so that the table names kinds only. The pointer
// returned refers to a string held by the registry's list, so it is good only as long as that list
// lives.
const char* EndingOf(std::string_view kind) {
    // A kind may have several endings; the first one is used, and the expected messages are
    // written for it, such as f.animparams.json for "animation states".
    for (const AssetKindInfo& k : AssetKinds::All())
        if (k.kind == kind) return k.extensions.front().c_str();
    // Reached when no registered kind has this name. The file is then called f.json, which does
    // not match the prefix of the expected messages, so a mistyped kind shows up as a failing row.
    return ".json";
}

// Holds no state of its own; each row becomes a separate test that builds its own folder, so one
// row's files and loaded assets are not handed on to the next.
class BadFileTest : public ::testing::TestWithParam<BadFile> {};

// Writes the row's text to a file, loads it by the route its kind asks for, and compares the first
// problem collected with the expected one.
TEST_P(BadFileTest, IsReportedAtItsPlace) {
    const BadFile& c = GetParam();
    AssetFolder folder;
    // Most project rows list this scene. Without it they would have a missing scene file to report
    // besides the mistake they are about.
    folder.Write("scenes/A.scene.json", R"({"objects": []})");
    // The clip rows name m.glb as their model. The misspelt clip row also needs the model to be
    // readable, since its suggestion "idle" is taken from the clips inside.
    folder.Copy("demo/assets/models/Humanoid.glb", "m.glb");
    std::vector<std::string> problems;
    if (std::string_view(c.kind) == "project") {
        folder.Write("game.json", c.text);
        // Only receives what the reader fills in; the row is judged by the returned problems
        // alone.
        ProjectFile project;
        problems = folder.ProjectProblems("game.json", project);
    } else {
        // Gives, for example, f.material.json for "material", the name that the expected messages
        // start with.
        const std::string file = std::string("f") + EndingOf(c.kind);
        folder.Write(file, c.text);
        problems = folder.LoadProblems(c.kind, file);
        // A file with a problem must not leave an asset in the store, where a later lookup by the
        // same path would find it. This check does not stop the test, so the message is still
        // compared afterwards.
        EXPECT_EQ(folder.store().Find(c.kind, file), nullptr) << "nothing half-loaded";
    }
    // Has to stop the test here, because front() on an empty list is undefined.
    ASSERT_FALSE(problems.empty()) << c.text;
    // Only the first problem is fixed by the table. A broken file may cause further ones, and the
    // whole list is printed on failure to help find out which came first.
    EXPECT_EQ(problems.front(), c.expected) << ::testing::PrintToString(problems);
}

// Makes one test per row and names it after the row's description, so a failure can be read, and
// filtered for, by name.
INSTANTIATE_TEST_SUITE_P(Table, BadFileTest, ::testing::ValuesIn(kBadFiles), [](const auto& info) {
    std::string n;
    // The copy into a string gives the loop something to iterate over, as a bare char pointer has
    // no end. GoogleTest accepts only letters, digits and underscores in these names, so "project:
    // no scene" becomes "project__no_scene", with one underscore each for the colon and the space.
    for (char ch : std::string(info.param.what))
        n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return n;
});

// Gives each section of the project file a value and checks where it lands, then reads a minimal
// file to see that the defaults stand. Several values sit on an edge that a reader could mistake
// for absent or out of range: layer 31, a climb of 0 and a head bob of 0.
TEST(GoodFiles, ProjectGivesEverySetting) {
    AssetFolder folder;
    // Scene paths are checked against the disk while the project is read, so both scenes must be
    // written before it.
    folder.Write("scenes/A.scene.json", R"({"objects": []})");
    folder.Write("scenes/b.json", R"({"objects": []})");
    folder.Write("input/set.inputactions", "set S\n");
    // The "$schema" key is there for editors and must be accepted, although other keys the reader
    // does not know are reported as problems.
    folder.Write("game.json", R"({
        "$schema": "../schema/project.schema.json",
        "title": "T", "version": "2",
        "scenes": ["scenes/A.scene.json", "scenes/./b.json"],
        "tags": ["Tool", "Crate", "Tool"],
        "layers": {"8": "Interactable", "31": "Last"},
        "inputActions": "input/set.inputactions",
        "physics": {"fixedTimestep": 0.01, "queriesHitTriggers": false},
        "navigation": {"agentRadius": 0.3, "agentHeight": 1.8, "agentClimb": 0, "agentSlope": 30},
        "rendering": {"msaa": 1},
        "comfort": {"headBob": 0, "cameraShake": 0.5}})");
    ProjectFile p;
    const auto problems = folder.ProjectProblems("game.json", p);
    // The streamed text is evaluated only when the assertion fails, so front() is not called on
    // the empty list of a good run.
    ASSERT_TRUE(problems.empty()) << problems.front();
    const ProjectSettings& s = p.settings;
    EXPECT_EQ(s.title, "T");
    EXPECT_EQ(s.version, "2");
    ASSERT_EQ(p.scenes.size(), 2u);
    // Written as "scenes/./b.json" in the file: the path is stored in its normal form, so one
    // scene does not go by two spellings.
    EXPECT_EQ(p.scenes[1].path, "scenes/b.json");
    // The name comes from the file name without folder and ending.
    EXPECT_EQ(p.scenes[1].name, "b");
    // The list is "Tool", "Crate", "Tool" in the file; the first occurrence keeps its place, so
    // the order is that of first mention.
    EXPECT_EQ(s.tags, (std::vector<std::string>{"Tool", "Crate"}))
        << "a tag given twice counts once";
    EXPECT_EQ(s.layerNames[8], "Interactable");
    EXPECT_EQ(s.layerNames[31], "Last");
    // The file names layers 8 and 31 only, so its entries are laid over the built-in names instead
    // of replacing the whole table.
    EXPECT_EQ(s.layerNames[0], "Default") << "built-in names stay";
    // The project keeps the path as written, relative to its folder, while the settings hold it
    // joined to the root so that it can be opened from any working directory.
    EXPECT_EQ(p.inputActions, "input/set.inputactions");
    EXPECT_EQ(s.inputActionsFile, (folder.root() / "input/set.inputactions").string());
    EXPECT_FLOAT_EQ(s.fixedDeltaTime, 0.01f);
    EXPECT_FALSE(s.queriesHitTriggers);
    EXPECT_FLOAT_EQ(s.navigation.agentHeight, 1.8f);
    // A given 0 is a value of its own and must not be taken for a missing key.
    EXPECT_FLOAT_EQ(s.navigation.agentClimb, 0.f);
    EXPECT_EQ(s.msaaSamples, 1);
    EXPECT_FLOAT_EQ(s.comfort.headBob, 0.f);
    EXPECT_FLOAT_EQ(s.comfort.cameraShake, 0.5f);

    // What a file leaves out keeps its default.
    folder.Write("game.json", R"({"scenes": ["scenes/A.scene.json"]})");
    // A fresh object, since p still holds the values of the first file and would hide a default
    // that was not applied.
    ProjectFile d;
    ASSERT_TRUE(folder.ProjectProblems("game.json", d).empty());
    // Comparing with a default-constructed object, not with literal numbers, keeps this part valid
    // when a default is changed.
    const ProjectSettings defaults;
    EXPECT_EQ(d.settings.fixedDeltaTime, defaults.fixedDeltaTime);
    EXPECT_EQ(d.settings.msaaSamples, defaults.msaaSamples);
    EXPECT_EQ(d.settings.navigation.agentSlope, defaults.navigation.agentSlope);
    EXPECT_EQ(d.settings.comfort.headBob, defaults.comfort.headBob);
}

// Covers the hex form and the three-number form of a colour, a referenced texture, a null
// reference, and a file that gives nothing at all.
TEST(GoodFiles, MaterialGivesEveryValue) {
    AssetFolder folder;
    // The texture must exist before the material is loaded, as a path without a file is reported
    // as a problem.
    folder.Copy("demo/textures/Crate.png", "t/a.png");
    folder.Write("m.material.json", R"({"$schema": "x", "name": "Ball", "color": "#FF000080",
        "texture": "t/a.png", "emission": [0.5, 0, 0], "normalMap": null, "tiling": [4, 2],
        "worldTiling": 1.5})");
    // The loader returns a base pointer, so a null here means either that the load failed or that
    // the asset has another type.
    auto* m = dynamic_cast<Material*>(folder.Load("material", "m.material.json"));
    ASSERT_NE(m, nullptr) << folder.report().Lines().front();
    EXPECT_EQ(m->name(), "Ball");
    EXPECT_EQ(m->color.r, 1.f);
    // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502. That is not
    // exact in binary, hence the tolerance, whereas FF gives exactly 1 for red.
    EXPECT_NEAR(m->color.a, 128.f / 255.f, 1e-6f);
    // The material must point at the very texture the store holds under that path, not at a second
    // copy.
    EXPECT_EQ(m->texture, folder.store().Find("texture", "t/a.png"));
    // Needed beside the line above, which would also pass if both sides were null.
    EXPECT_NE(m->texture, nullptr);
    // Given as three numbers, so the alpha is filled in as 1.
    EXPECT_EQ(m->emission, (Color{0.5f, 0.f, 0.f, 1.f}));
    // An explicit null means no texture and is not an error, unlike a number in the same place.
    EXPECT_EQ(m->normalMap, nullptr);
    EXPECT_EQ(m->tiling, Vec2(4.f, 2.f));
    EXPECT_EQ(m->worldTiling, 1.5f);

    folder.Write("plain.material.json", "{}");
    auto* plain = dynamic_cast<Material*>(folder.Load("material", "plain.material.json"));
    ASSERT_NE(plain, nullptr);
    const Material defaults;
    // The whole ending ".material.json" is dropped, not just ".json".
    EXPECT_EQ(plain->name(), "plain") << "named after its file";
    EXPECT_EQ(plain->color, defaults.color);
    EXPECT_EQ(plain->emission, defaults.emission);
    EXPECT_EQ(plain->tiling, defaults.tiling);
}

// Uses -80 and 20, the two ends of the permitted range, to show that both bounds are included.
TEST(GoodFiles, MixerExposesEveryParameter) {
    AssetFolder folder;
    folder.Write("m.mixer.json",
                 R"({"name": "Main", "exposedParameters": {"MasterVolume": -80, "Music": 20}})");
    auto* mixer = dynamic_cast<AudioMixer*>(folder.Load(AudioMixer::kAssetKind, "m.mixer.json"));
    ASSERT_NE(mixer, nullptr) << folder.report().Lines().front();
    EXPECT_EQ(mixer->name(), "Main");
    float db = 0.f;
    // GetFloat reports whether the parameter exists and writes the level to its second argument.
    // Stopping on false matters because db is shared by both lookups and would otherwise be
    // compared with a stale value.
    ASSERT_TRUE(mixer->GetFloat("MasterVolume", db));
    EXPECT_EQ(db, -80.f);
    ASSERT_TRUE(mixer->GetFloat("Music", db));
    EXPECT_EQ(db, 20.f);
}

// Names in the file become indices in the loaded machine: states and parameters are numbered in
// file order, and transitions and conditions refer to those numbers. Here idle is 0 and Talk is 1;
// On, Go and S are 0, 1 and 2.
TEST(GoodFiles, StateMachineTiesItsNamesTogether) {
    AssetFolder folder;
    folder.Copy("demo/assets/models/Humanoid.glb", "m.glb");
    folder.Write("f.animparams.json", R"({"model": "m.glb",
        "parameters": [{"name": "On", "type": "bool", "default": true}, {"name": "Go", "type": "trigger"},
                       {"name": "S", "type": "float", "default": 0.5}],
        "defaultState": "Talk",
        "states": [{"name": "idle"}, {"name": "Talk", "clip": "talk", "speed": 2, "loop": false}],
        "transitions": [
          {"from": "any", "to": "Talk", "when": [{"parameter": "On", "is": false}, {"parameter": "Go"}]},
          {"from": "Talk", "to": "idle", "when": [{"parameter": "S", "less": 0.25}], "exitTime": 0.5,
           "duration": 0.2}]})");
    auto* sm = dynamic_cast<AnimStateMachine*>(
        folder.Load(AnimStateMachine::kAssetKind, "f.animparams.json"));
    ASSERT_NE(sm, nullptr) << folder.report().Lines().front();
    ASSERT_EQ(sm->parameters().size(), 3u);
    // Defaults of all types share one float field, so a bool's true is stored as 1.
    EXPECT_EQ(sm->parameters()[0].defaultValue, 1.f);
    EXPECT_EQ(sm->parameters()[1].type, ParamType::Trigger);
    EXPECT_EQ(sm->parameters()[2].defaultValue, 0.5f);
    ASSERT_EQ(sm->states().size(), 2u);
    EXPECT_EQ(sm->states()[0].clip, "idle") << "a state plays the clip of its name by default";
    EXPECT_EQ(sm->states()[1].speed, 2.f);
    EXPECT_FALSE(sm->states()[1].loop);
    // "Talk" is the second state, which shows that the default state is looked up by name and is
    // not simply the first.
    EXPECT_EQ(sm->defaultState, 1);
    ASSERT_EQ(sm->transitions.size(), 2u);
    const AnimTransition& any = sm->transitions[0];
    // The source "any" is no state of the list and is stored as -1.
    EXPECT_EQ(any.from, -1);
    EXPECT_EQ(any.to, 1);
    ASSERT_EQ(any.conditions.size(), 2u);
    // The condition holds the value the parameter must have, taken from "is", not the parameter's
    // own default, which is true here.
    EXPECT_FALSE(any.conditions[0].boolValue);
    // Index 1 is the trigger "Go". Its condition gives nothing but the name, since a trigger needs
    // neither "is" nor a bound.
    EXPECT_EQ(any.conditions[1].parameter, 1);
    EXPECT_EQ(any.exitTime, -1.f) << "no exit time unless given";
    const AnimTransition& back = sm->transitions[1];
    ASSERT_EQ(back.conditions.size(), 1u);
    // "less" and "greater" share one threshold, and this flag tells them apart: false means the
    // parameter must be below 0.25.
    EXPECT_FALSE(back.conditions[0].greater);
    EXPECT_EQ(back.conditions[0].threshold, 0.25f);
    EXPECT_EQ(back.exitTime, 0.5f);
    EXPECT_EQ(back.duration, 0.2f);

    // A clip file picks one clip out of a model, so it relies on the m.glb copied at the start of
    // this test.
    folder.Write("c.clip.json", R"({"model": "m.glb", "clip": "talk"})");
    auto* clip = dynamic_cast<AnimationClip*>(folder.Load("animation clip", "c.clip.json"));
    ASSERT_NE(clip, nullptr) << folder.report().Lines().front();
    // The name is that of the clip in the model, not "c" from the file name, unlike a material
    // without a name.
    EXPECT_EQ(clip->name(), "talk");
}

}  // namespace
}  // namespace waymark::test
