// A designer data file (head bob or footstep surface, mixer, state machine, clip file), loaded
// through the asset store as each kind, as a level's reference to it would be.

#include "FuzzSupport.h"
#include "waymark/core/ProjectSettings.h"
#include "waymark/level/AssetStore.h"

using namespace waymark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("fuzz/fuzz.data.json", data, size);
    ProjectSettings settings;
    for (const char* kind : {"bobbing properties", "player audio info", "mixer", "animation states",
                             "animation clip"}) {
        AssetStore store(fuzz::Scratch(), &settings);
        LevelReport report;
        store.Load(kind, "fuzz/fuzz.data.json", report, "fuzz.scene.json", "/objects/0");
    }
    return 0;
}
