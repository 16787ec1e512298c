// An input action set file: checked alone (as lint does), then built on a world's input,
// enabled and read for a few frames.

#include <string_view>

#include "FuzzSupport.h"
#include "waymark/core/World.h"
#include "waymark/input/InputAction.h"
#include "waymark/input/InputSystem.h"

using namespace waymark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    if (!InputActionAsset::Parse(nullptr, text, "fuzz.inputactions", errors)) return 0;
    World world;
    world.CreateScene("Fuzz");
    auto& input = world.EnsureSystem<InputSystem>();
    auto set = InputActionAsset::Parse(&input, text, "fuzz.inputactions", errors);
    if (!set) return 0;
    set->Enable();
    for (int frame = 0; frame < 3; ++frame) {
        world.Step(1.f / 60.f);
        for (InputAction* action : set->actions())
            (void)action->IsPressed();
    }
    set->Disable();
    return 0;
}
