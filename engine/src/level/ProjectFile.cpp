/*
 * Turns the project's JSON into a ProjectFile with its runtime settings. ParseProjectFile first
 * lets the registry read the declared fields into a ProjectDocument, then carries them over
 * through checks the declarations can't express: numbered layers, repeated tags, sample counts,
 * save file names and files on disk. Once the document is known to be an object, problems are
 * gathered in one LevelReport rather than ending the parse, and success means that the report did
 * not grow. ProjectFileSchema derives a JSON Schema from the same declarations, and
 * ApplyProjectSettings hands the result to a World.
 */
#include "waymark/level/ProjectFile.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_set>

#include "waymark/core/Log.h"
#include "waymark/core/World.h"
#include "waymark/level/AssetStore.h"
#include "waymark/level/DataAsset.h"
#include "waymark/level/JsonTree.h"
#include "waymark/level/PersistSetting.h"
#include "waymark/level/Schema.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

namespace {

// The project file as written. The registry reads it (kinds, ranges, unknown keys with the
// nearest name); what it cannot know, such as whether a scene file exists, is checked after.
struct ProjectPhysics {
    // The defaults come from a fresh ProjectSettings, so they are written down in one place;
    // ProjectFileSchema passes them on through a default ProjectDocument.
    float fixedTimestep = ProjectSettings{}.fixedDeltaTime;
    bool queriesHitTriggers = ProjectSettings{}.queriesHitTriggers;
};

struct ProjectRendering {
    int32_t msaa = ProjectSettings{}.msaaSamples;
};

struct ProjectDocument {
    std::string title;
    std::string version;
    std::vector<std::string> scenes;
    std::vector<std::string> tags;
    std::string inputActions;
    ProjectPhysics physics;
    NavigationSettings navigation;
    ProjectRendering rendering;
    ComfortSettings comfort;
    PersistSettings persist;
};

WAYMARK_STRUCT(ProjectPhysics, "Project.physics") {
    // The range by itself would admit 0; Above(0) shuts out the lower end, so a step is more than
    // 0 and at most 1 second.
    type.Field<&ProjectPhysics::fixedTimestep>("fixedTimestep")
        .Range(0, 1)
        .Above(0)
        .Doc("Seconds of one physics step.");
    type.Field<&ProjectPhysics::queriesHitTriggers>("queriesHitTriggers")
        .Doc("Whether rays and overlap tests report trigger colliders.");
}

WAYMARK_STRUCT(NavigationSettings, "Project.navigation") {
    type.Field<&NavigationSettings::agentRadius>("agentRadius")
        .Range(0, 100)
        .Above(0)
        .Doc("How close to walls an agent's centre may come.");
    type.Field<&NavigationSettings::agentHeight>("agentHeight")
        .Range(0, 100)
        .Above(0)
        .Doc("The head room an agent needs.");
    type.Field<&NavigationSettings::agentClimb>("agentClimb")
        .Range(0, 100)
        .Doc("The tallest step an agent climbs.");
    type.Field<&NavigationSettings::agentSlope>("agentSlope")
        .Range(0, 90)
        .Doc("The steepest walkable slope, in degrees.");
}

WAYMARK_STRUCT(ProjectRendering, "Project.rendering") {
    // The range still lets 3, 5, 6 and 7 through; ParseProjectFile narrows it to the powers of
    // two.
    type.Field<&ProjectRendering::msaa>("msaa").Range(1, 8).Doc(
        "Antialiasing samples per pixel in the window and in screenshots: 1 (off), 2, 4 "
        "or 8.");
}

WAYMARK_STRUCT(ComfortSettings, "Project.comfort") {
    type.Field<&ComfortSettings::headBob>("headBob").Range(0, 1).Doc(
        "Strength of head bob, 0 (off) to 1 (as designed).");
    type.Field<&ComfortSettings::cameraShake>("cameraShake")
        .Range(0, 1)
        .Doc("Strength of camera shakes, 0 (off) to 1 (as designed).");
}

WAYMARK_STRUCT(PersistSettings, "Project.persist") {
    type.Field<&PersistSettings::file>("file").Doc(
        "The save file's name in the user's data folder, such as save.json: a plain name, no "
        "folders.");
    type.Field<&PersistSettings::folder>("folder").Doc(
        "The game's folder in the user's data folder; the title when empty. A plain name.");
}

WAYMARK_STRUCT(ProjectDocument, "Project") {
    type.File("the project file, `game.json` in the project folder");
    type.Field<&ProjectDocument::title>("title").Doc("The game's title.");
    type.Field<&ProjectDocument::version>("version").Doc("The game's version text.");
    type.Field<&ProjectDocument::scenes>("scenes").NonEmpty().Doc(
        "The build order: scene files relative to the project folder, index 0 first.");
    type.Field<&ProjectDocument::tags>("tags").Doc(
        "Tags a level may use besides Untagged, Player and MainCamera.");
    type.Field<&ProjectDocument::inputActions>("inputActions")
        .Doc("The input action set file, relative to the project folder.");
    type.Field<&ProjectDocument::physics>("physics").Doc("Physics step and query choices.");
    type.Field<&ProjectDocument::navigation>("navigation")
        .Doc("The walking character the navigation mesh is built for.");
    type.Field<&ProjectDocument::rendering>("rendering").Doc("Rendering choices.");
    type.Field<&ProjectDocument::comfort>("comfort").Doc(
        "How strongly the camera moves by itself, for players who get motion sick.");
    type.Field<&ProjectDocument::persist>("persist").Doc(
        "Keeps the progress numbers and settings between runs, in the user's data folder.");
}

// "layers" maps layer numbers to names: the registry reads each name (ProjectLayer), the
// reader the numbers.
struct ProjectLayer {
    // ReadLayers takes this as the struct's first field and ProjectFileSchema looks it up as
    // "name", so its position and key must stay in step with both.
    std::string name;
};

WAYMARK_STRUCT(ProjectLayer, "Project.layer") {
    type.Field<&ProjectLayer::name>("name").Doc(
        "The name of a physics layer by its number, 0 to 31; empty for an unused layer.");
}

// These keys are no fields of ProjectDocument; naming them to ReadStruct keeps them from being
// reported as unknown.
const std::vector<std::string> kHandReadKeys{"$schema", "layers"};

// A project-relative path that stays inside the project: relative, no "..".
bool IsSafeRelativePath(std::string_view p) {
    if (p.empty()) return false;
    std::filesystem::path path(p);
    // The root name and root directory are tested as well because on Windows neither "C:x" nor
    // "\x" counts as absolute, yet both leave the project folder when joined to it.
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
    // Compared part by part, so "maps/../a" is refused while a file called "a..b" passes.
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

void ReadLayers(const JsonNode& v, const std::string& f, AssetStore& store,
                ProjectSettings& settings, LevelReport& report) {
    const std::string ptr = "/layers";
    if (!v.is_object()) {
        report.Add(
            f, ptr,
            Concat("expected an object of layer numbers to names, got ", DescribeJsonValue(v)));
        return;
    }
    // A bad entry is reported under its own pointer and skipped; the remaining layers are still
    // read.
    for (const auto& [num, name] : v.items()) {
        const std::string lp = ptr + "/" + PointerToken(num);
        int index = -1;
        // The length and digit tests come before stoi, which would throw on text or on a number
        // too big for an int. "12" gives 12; "-1" and "123" leave index at -1; "32" converts but
        // fails the range test below.
        if (!num.empty() && num.size() <= 2 &&
            std::all_of(num.begin(), num.end(), [](char c) { return c >= '0' && c <= '9'; }))
            index = std::stoi(std::string(num));
        if (index < 0 || index > 31) {
            report.Add(f, lp, Concat("expected a layer number from 0 to 31, got \"", num, "\""));
            continue;
        }
        // The name is read into a temporary, so a value that can't be read leaves layerNames as it
        // was.
        ProjectLayer layer;
        if (ReadFieldValue(StructOf<ProjectLayer>().fields.front(), name, &layer, store, f, lp,
                           report))
            settings.layerNames[static_cast<size_t>(index)] = layer.name;
    }
}

// The checks of the build order that need the disk: each scene file inside the project,
// present, and named once.
void CheckScenes(const std::vector<std::string>& paths, const std::string& f, ProjectFile& out,
                 LevelReport& report) {
    // Holds scene names, not paths: "a/Intro.scene.json" and "b/Intro.scene.json" both yield
    // "Intro", and the second is reported.
    std::set<std::string> names;
    for (size_t i = 0; i < paths.size(); ++i) {
        const std::string ip = Concat("/scenes/", i);
        BuildScene s;
        // Normalising first gives a file one spelling: "levels/./a.json" and "levels/x/../a.json"
        // both become "levels/a.json". After that, a ".." is left only where the path climbs out
        // of the project. IndexOf compares against this stored form.
        s.path = std::filesystem::path(paths[i]).lexically_normal().generic_string();
        s.name = SceneNameOfPath(s.path);
        if (!IsSafeRelativePath(s.path)) {
            report.Add(f, ip, "expected a path relative to the project folder, inside it");
            continue;
        }
        if (std::string problem = FileProblem(out.root / s.path); problem == "file not found")
            report.Add(f, ip, Concat("scene file \"", s.path, "\" not found"));
        else if (!problem.empty())
            report.Add(f, ip, Concat("scene file \"", s.path, "\" ", problem));
        if (!names.insert(s.name).second)
            report.Add(f, ip, Concat("two scenes of the build order are named \"", s.name, "\""));
        // Reached for missing files and repeated names too, so those scenes keep their place in
        // the list; only a path that fails IsSafeRelativePath is left out.
        out.scenes.push_back(std::move(s));
    }
}

void CheckInputActions(const std::string& path, const std::string& f, ProjectFile& out,
                       LevelReport& report) {
    // The path is kept as written even if it is refused below. The setting inputActionsFile is
    // filled only in the last branch, joined to the project root, once the file has been found
    // usable.
    out.inputActions = path;
    if (path.empty()) return;
    const std::string ptr = "/inputActions";
    if (!IsSafeRelativePath(path))
        report.Add(f, ptr, "expected a path relative to the project folder, inside it");
    else if (std::string problem = FileProblem(out.root / path); problem == "file not found")
        report.Add(f, ptr, Concat("file \"", path, "\" not found"));
    else if (!problem.empty())
        report.Add(f, ptr, Concat("\"", path, "\" ", problem));
    else
        out.settings.inputActionsFile = (out.root / path).string();
}

// The save file and its folder are names inside the user's data folder, never paths. The
// registry has read their kinds; what is written is checked here.
void CheckPersist(const JsonNode& written, const PersistSettings& read, const std::string& f,
                  PersistSettings& out, LevelReport& report) {
    // A value of the wrong kind was already reported when the registry read it, so no second
    // message is added.
    if (!written.is_object()) return;
    const JsonNode* file = written.find("file");
    if (!file) {
        report.Add(f, "/persist", "missing key \"file\": the save file's name, such as save.json");
        return;
    }
    // A "file" that is not a string makes the result unusable, but silently, since its kind is
    // already reported.
    bool ok = file->is_string();
    for (auto [key, name] : {std::pair<std::string_view, const std::string*>{"file", &read.file},
                             {"folder", &read.folder}}) {
        // The written node decides whether a name is tested: an omitted "folder" is skipped, while
        // one written as "" is reported as empty.
        const JsonNode* node = written.find(key);
        if (!node || !node->is_string()) continue;
        if (std::string problem = PlainFileNameProblem(*name); !problem.empty()) {
            report.Add(f, Concat("/persist/", key),
                       Concat("expected a plain ", key, " name (no folders, no \"..\"); \"", *name,
                              "\" ", problem));
            ok = false;
        }
    }
    // Both names are taken over together or not at all; after a problem `out` keeps the values it
    // had.
    if (ok) out = read;
}

}  // namespace

// Drops the folders and the ending: "levels/Intro.scene.json" gives "Intro". A name with neither
// ending is returned whole.
std::string SceneNameOfPath(std::string_view path) {
    std::string name = std::filesystem::path(path).filename().string();
    // The longer ending must come first: ".json" also fits "Intro.scene.json" and would leave
    // "Intro.scene". The size test keeps a file called just ".json" from ending up with an empty
    // name.
    for (std::string_view ending : {".scene.json", ".json"})
        if (name.size() > ending.size() && name.ends_with(ending)) {
            name.resize(name.size() - ending.size());
            break;
        }
    return name;
}

// Looks through all paths before any name, so a matching path wins even over an earlier scene with
// a matching name. Among repeated names the first in build order is returned, and -1 means no
// match. Paths must be spelt in the normalised form CheckScenes stores: "./a.json" does not find
// "a.json".
int ProjectFile::IndexOf(std::string_view nameOrPath) const {
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].path == nameOrPath) return static_cast<int>(i);
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].name == nameOrPath) return static_cast<int>(i);
    return -1;
}

// If the JSON can't be read, `out` is left untouched; from ParseProjectFile on, it is reset and
// may be partly filled even when the result is false.
bool LoadProjectFile(const std::filesystem::path& file, ProjectFile& out, LevelReport& report) {
    const std::string shown = file.string();
    auto doc = ReadLevelJson(file, shown, report);
    if (!doc) return false;
    return ParseProjectFile(*doc, file, out, report);
}

bool ParseProjectFile(const Json& doc, const std::filesystem::path& file, ProjectFile& out,
                      LevelReport& report) {
    const std::string f = file.string();
    // The caller's report may already hold errors from elsewhere; counting from here makes the
    // result depend on this document alone.
    const size_t before = report.errors().size();
    out = ProjectFile{};
    out.file = file;
    // A bare "game.json" has an empty parent path; "." stands for the current folder instead, so
    // the root is never empty.
    out.root = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    if (!doc.is_object()) {
        report.Add(f, "", Concat("expected an object, got ", DescribeJsonValue(doc)));
        return false;
    }
    const JsonTree tree = JsonTree::FromJson(doc);
    ProjectDocument d;
    AssetStore none(out.root);
    // Errors found here do not end the parse: the checks below go on with what was read, so one
    // run can report problems from several sections.
    ReadStruct(tree.root(), d, none, f, report, kHandReadKeys);
    if (const JsonNode* layers = tree.root().find("layers"))
        ReadLayers(*layers, f, none, out.settings, report);
    ProjectSettings& s = out.settings;
    s.title = d.title;
    s.version = d.version;
    // The set only detects repeats, while s.tags keeps the file order: Door, Key, Door becomes
    // Door, Key, without an error.
    std::unordered_set<std::string> tags;
    for (size_t i = 0; i < d.tags.size(); ++i) {
        if (d.tags[i].empty())
            report.Add(f, Concat("/tags/", i), "expected a tag name, got an empty string");
        else if (tags.insert(d.tags[i]).second)
            s.tags.push_back(d.tags[i]);
    }
    s.fixedDeltaTime = d.physics.fixedTimestep;
    s.queriesHitTriggers = d.physics.queriesHitTriggers;
    s.navigation = d.navigation;
    s.comfort = d.comfort;
    // Samples per pixel are what the graphics driver offers: a power of two.
    if (const int m = d.rendering.msaa; m == 1 || m == 2 || m == 4 || m == 8)
        s.msaaSamples = m;
    else
        report.Add(
            f, "/rendering/msaa",
            Concat("expected samples per pixel: 1 (off), 2, 4 or 8, got an integer (", m, ")"));
    // The written node goes along with the decoded settings because d.persist can't show whether a
    // key was left out. Without a "persist" key, s.persist keeps its default.
    if (const JsonNode* persist = tree.root().find("persist"))
        CheckPersist(*persist, d.persist, f, s.persist, report);
    CheckScenes(d.scenes, f, out, report);
    CheckInputActions(d.inputActions, f, out, report);
    // Asked of the document itself, because d.scenes is empty both when the key is missing and
    // when its list is empty.
    if (!doc.contains("scenes"))
        report.Add(f, "", "missing key \"scenes\": the build order of scene files, index 0 first");
    return report.errors().size() == before;
}

// Starts from the registered fields and adds by hand rules that the parsing code enforces itself,
// so a change to those checks may need a matching change here.
Json ProjectFileSchema() {
    const StructInfo* info = TypeRegistry::Get().FindStruct(typeid(ProjectDocument));
    WAYMARK_ASSERT(info != nullptr, "the project file's fields are registered");
    const ProjectDocument defaults;
    Json s = StructFieldsSchema(*info, &defaults, {{"$schema", {{"type", "string"}}}});
    s["required"] = {"scenes"};
    Json& p = s["properties"];
    // Mirrors the empty-tag error of ParseProjectFile.
    p["tags"]["items"]["minLength"] = 1;
    Json& persist = p["persist"];
    persist["required"] = {"file"};
    // The pattern asks for at least one character and bars slashes, backslashes and colons;
    // length, ".." and control characters are left to PlainFileNameProblem.
    for (const char* name : {"file", "folder"})
        persist["properties"][name]["pattern"] = "^[^/\\\\:]+$";
    // Added by hand because "layers" is no field of ProjectDocument. The name pattern covers 0 to
    // 9, 10 to 29, then 30 and 31, so "31" fits and "32" does not.
    p["layers"] = {{"type", "object"},
                   {"description", "Names of physics layers by number, 0 to 31."},
                   {"propertyNames", {{"pattern", "^([0-9]|[12][0-9]|3[01])$"}}},
                   {"additionalProperties",
                    StructFieldsSchema(StructOf<ProjectLayer>(), nullptr)["properties"]["name"]}};
    return s;
}

void ApplyProjectSettings(const ProjectFile& project, World& world) {
    world.settings() = project.settings;
    // The world's clock has a step of its own, which copying the settings does not set.
    world.time().fixedDeltaTime = project.settings.fixedDeltaTime;
}

}  // namespace waymark
