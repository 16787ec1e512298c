// An image file (PNG, JPEG, TGA, BMP), loaded through the asset store as a material's texture.

#include "FuzzSupport.h"
#include "waymark/level/AssetStore.h"

using namespace waymark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The decoder goes by the bytes, not the file ending.
    fuzz::WriteInput("fuzz/fuzz.png", data, size);
    AssetStore store(fuzz::Scratch());
    LevelReport report;
    store.Load("texture", "fuzz/fuzz.png", report, "fuzz.material.json", "/texture");
    return 0;
}
