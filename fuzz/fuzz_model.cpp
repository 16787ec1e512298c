// A model file (.glb), loaded through the asset store as a level's reference to it would be.

#include "FuzzSupport.h"
#include "waymark/core/ProjectSettings.h"
#include "waymark/level/AssetStore.h"

using namespace waymark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("fuzz/fuzz.glb", data, size);
    ProjectSettings settings;
    AssetStore store(fuzz::Scratch(), &settings);
    LevelReport report;
    store.Load("model", "fuzz/fuzz.glb", report, "fuzz.scene.json", "/objects/0");
    return 0;
}
