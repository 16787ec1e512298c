// A material file, loaded through the asset store as a level's reference to it would be.

#include "FuzzSupport.h"
#include "waymark/core/ProjectSettings.h"
#include "waymark/level/AssetStore.h"

using namespace waymark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("fuzz/fuzz.material.json", data, size);
    ProjectSettings settings;
    settings.tags = {"Tool"};
    AssetStore store(fuzz::Scratch(), &settings);
    LevelReport report;
    store.Load("material", "fuzz/fuzz.material.json", report, "fuzz.scene.json", "/objects/0");
    return 0;
}
