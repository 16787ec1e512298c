// The project file (game.json): read, checked, and its settings applied to a world.

#include "FuzzSupport.h"
#include "waymark/core/World.h"
#include "waymark/level/ProjectFile.h"

using namespace waymark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // At the scratch root, so that the seeds' scene paths resolve to the demo's scenes.
    const auto file = fuzz::WriteInput("game.json", data, size);
    ProjectFile project;
    LevelReport report;
    if (LoadProjectFile(file, project, report)) {
        World world;
        ApplyProjectSettings(project, world);
    }
    return 0;
}
