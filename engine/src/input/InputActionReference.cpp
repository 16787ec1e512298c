#include "waymark/input/InputActionReference.h"

#include "waymark/input/InputAction.h"
#include "waymark/input/InputSystem.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

WAYMARK_STRUCT(InputActionReference, "InputActionReference") {
    type.Field<&InputActionReference::action>("action").Doc(
        "The action's name in the Player map, such as Jump or E_Intract.");
}

InputAction* InputActionReference::Resolve(World& world, std::string& problem) const {
    if (action.empty()) {
        problem = "is not set";
        return nullptr;
    }
    InputActionAsset& set = world.EnsureSystem<InputSystem>().projectActions(world.settings());
    if (InputAction* a = set.FindAction(action)) return a;
    std::vector<std::string> names;
    for (const InputAction* a : set.actions())
        names.push_back(a->fullName());
    const std::string near = TypeRegistry::Nearest(action, names);
    problem = "names no action of the set \"" + set.name() + "\": \"" + action + "\"" +
              (near.empty() ? "" : " (did you mean \"" + near + "\"?)");
    return nullptr;
}

}  // namespace waymark
