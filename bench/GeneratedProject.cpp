/*
 * Generates a one-scene project on disk the first time a name is asked for, and answers later
 * calls from a path remembered for the life of the process.
 */
#include "GeneratedProject.h"

#include <unistd.h>

#include <fstream>
#include <map>

#include "waymark/core/Log.h"

namespace waymark::bench {

const std::filesystem::path& GeneratedProject(
    const std::string& name,
    const std::function<std::string(const std::filesystem::path&)>& scene) {
    static std::map<std::string, std::filesystem::path> made;
    // A std::map entry stays put as others are added, so returned references remain valid.
    auto& path = made[name];
    if (!path.empty()) return path;
    const auto dir =
        std::filesystem::temp_directory_path() / Concat("waymark-bench-", getpid()) / name;
    // The folders come first, since std::ofstream creates none.
    std::filesystem::create_directories(dir / "scenes");
    const std::string text = scene(dir);
    std::ofstream(dir / "scenes" / (name + ".scene.json")) << text;
    std::ofstream(dir / "game.json")
        << Concat("{\"title\": \"", name, "\", \"version\": \"1\", \"scenes\": [\"scenes/", name,
                  ".scene.json\"]}");
    path = dir / "game.json";
    return path;
}

}  // namespace waymark::bench
