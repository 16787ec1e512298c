#include "waymark/input/InputActionReference.h"

#include <filesystem>

#include "waymark/core/ProjectSettings.h"
#include "waymark/input/InputAction.h"
#include "waymark/input/InputSystem.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

namespace {

// The valid name nearest to a misspelt one: full names ("Player/Jump"), and bare action names
// for a name written without its map.
std::string NearestAction(const InputActionAsset& set, std::string_view name) {
    // Comparing with every action of a huge set, for each misspelling, would outlast the load.
    if (set.actions().size() > 10000) return "";
    std::vector<std::string> names;
    const bool bare = name.find('/') == std::string_view::npos;
    for (const InputAction* a : set.actions())
        names.push_back(bare ? a->name() : a->fullName());
    return TypeRegistry::Nearest(name, names);
}

// The project's action set as the input system will load it, read once per lint or load; null
// when it does not parse (its own problems are reported as those of its file).
struct CheckedSet {
    std::unique_ptr<InputActionAsset> set;
};

Result CheckActionName(std::string_view name, ValueCheckContext& ctx) {
    if (name.empty()) return Result::Ok();
    static const char kKey = 0;
    std::shared_ptr<void>& slot = ctx.Cache(&kKey);
    if (!slot) {
        auto checked = std::make_shared<CheckedSet>();
        std::vector<std::string> errors;
        const std::string& file = ctx.settings().inputActionsFile;
        if (!file.empty()) {
            checked->set = LoadActionSetFile(nullptr, file, errors);
        } else {
            const char* setName = DefaultEmbeddedActionSetName();
            if (const char* text = EmbeddedActionSet(setName))
                checked->set = InputActionAsset::Parse(nullptr, text, setName, errors);
        }
        slot = checked;
    }
    const InputActionAsset* set = static_cast<CheckedSet*>(slot.get())->set.get();
    if (!set || set->FindAction(name)) return Result::Ok();
    const std::string near = NearestAction(*set, name);
    return Result::Fail("unknown action \"" + std::string(name) + "\" in the action set \"" +
                        set->name() + "\"" +
                        (near.empty() ? "" : "; did you mean \"" + near + "\"?"));
}

}  // namespace

WAYMARK_STRUCT(InputActionReference, "InputActionReference") {
    type.Field<&InputActionReference::action>("action")
        .Check(&CheckActionName)
        .Shorthand()
        .Doc("The action's name in the Player map, such as Jump or E_Intract.");
}

InputAction* InputActionReference::Resolve(World& world, std::string& problem) const {
    if (action.empty()) {
        problem = "is not set";
        return nullptr;
    }
    InputActionAsset& set = world.EnsureSystem<InputSystem>().projectActions(world.settings());
    if (InputAction* a = set.FindAction(action)) return a;
    const std::string near = NearestAction(set, action);
    problem = "names no action of the set \"" + set.name() + "\": \"" + action + "\"" +
              (near.empty() ? "" : " (did you mean \"" + near + "\"?)");
    return nullptr;
}

}  // namespace waymark
