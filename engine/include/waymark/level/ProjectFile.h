#pragma once
// The project file (game.json): title, version, the build order of scene files (index 0 first),
// tags, physics layer names, physics settings and the input action set.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "waymark/core/ProjectSettings.h"
#include "waymark/level/Json.h"
#include "waymark/level/LevelError.h"

namespace waymark {

class World;

/// One scene of the build order.
struct BuildScene {
    /// Path of the scene file relative to the project folder ("scenes/Start.scene.json").
    std::string path;
    /// The file name without its ending ("Start").
    std::string name;
};

struct ProjectFile {
    /// The project file on disk, and the folder every path in level data is relative to.
    std::filesystem::path file;
    std::filesystem::path root;
    /// Title, version, tags, layers and physics choices.
    ProjectSettings settings;
    std::vector<BuildScene> scenes;
    /// The input action set, relative to the project folder; empty when none is named.
    std::string inputActions;

    /// Index in the build order of a scene given by name or by path, or -1.
    int IndexOf(std::string_view nameOrPath) const;
};

/// Reads a project file; records every problem in `report` and returns false when there is one.
bool LoadProjectFile(const std::filesystem::path& file, ProjectFile& out, LevelReport& report);
/// Same, from parsed JSON (`root` is the project folder).
bool ParseProjectFile(const Json& doc, const std::filesystem::path& file, ProjectFile& out,
                      LevelReport& report);
/// The JSON Schema of a project file (draft-07, referring to the level schema's definitions),
/// from the registration of its fields.
Json ProjectFileSchema();
/// Puts the project's settings on a world (tags, layers, physics, fixed step).
void ApplyProjectSettings(const ProjectFile& project, World& world);

/// The scene name of a scene file path: its file name without ".scene.json" or ".json".
std::string SceneNameOfPath(std::string_view path);

}  // namespace waymark
