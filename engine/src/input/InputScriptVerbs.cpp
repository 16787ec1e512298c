// The device verbs of input scripts: key, mouse, gamepad, touch and pointer lines, checked when
// the script is read and applied to the world's InputSystem at the start of their frame, before
// the frame's sample.
#include <vector>

#include "waymark/app/InputScript.h"
#include "waymark/input/InputSystem.h"
#include "waymark/input/ScriptedInput.h"

namespace waymark {
namespace {

Result ParseDevice(const InputScriptLine& line, InputCommand& out) {
    std::vector<std::string_view> args(line.args.begin(), line.args.end());
    DeviceScriptEvent event;
    if (Result r = ParseDeviceScriptLine(line.verb, args, event); !r) return r;
    out = [event](World& world) {
        InputSystem& input = world.EnsureSystem<InputSystem>();
        if (ScriptDeviceRouter* router = input.scriptRouter(); router && router->Route(event))
            return;
        ApplyDeviceScriptEvent(input, event);
    };
    return Result::Ok();
}

}  // namespace

WAYMARK_INPUT_VERB("key", "key down|up|tap <name>", &ParseDevice);
WAYMARK_INPUT_VERB("mouse",
                   "mouse move <dx> <dy> | mouse to <x> <y> | mouse at <x> <y> | "
                   "mouse delta <dx> <dy> | mouse scroll <dx> <dy> | "
                   "mouse down|up|tap left|right|middle",
                   &ParseDevice);
WAYMARK_INPUT_VERB("gamepad",
                   "gamepad stick left|right <x> <y> | gamepad trigger left|right <value> | "
                   "gamepad down|up|tap <button>",
                   &ParseDevice);
WAYMARK_INPUT_VERB("touch",
                   "touch down|move <finger> <x> <y> | touch up <finger> [<x> <y>] | "
                   "touch cancel <finger>",
                   &ParseDevice);
WAYMARK_INPUT_VERB("pointer", "pointer", &ParseDevice);
WAYMARK_INPUT_VERB("release", "release all", &ParseDevice);

}  // namespace waymark
