// An input script (waymark run --input): read, then played for its first frames in an empty
// level, so that its commands run and report what they cannot find.

#include <string_view>

#include "FuzzSupport.h"
#include "waymark/app/InputScript.h"
#include "waymark/core/World.h"
#include "waymark/input/InputSystem.h"

using namespace waymark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputScript script;
    std::vector<InputScriptError> errors;
    if (!script.Parse(std::string_view(reinterpret_cast<const char*>(data), size), errors))
        return 0;
    World world;
    world.CreateScene("Fuzz");
    world.AddSystem<InputScriptPlayer>().Play(std::move(script));
    world.EnsureSystem<InputSystem>();
    for (int frame = 0; frame < 5 && !world.quitRequested(); ++frame)
        world.Step(1.f / 60.f);
    return 0;
}
