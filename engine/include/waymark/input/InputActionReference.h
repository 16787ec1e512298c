#pragma once
// A designer's reference to one action of the project's action set, written in level data as
// {"action": "Player/Jump"} (or just the action's name when no other map has it). Every
// reference to the same name resolves to the same shared action object, enabled state included.

#include <string>

namespace waymark {

class InputAction;
class World;

struct InputActionReference {
    /// "Map/Action" or "Action"; empty when unset.
    std::string action;

    /// The action in the world's project set, or nullptr when unset or unknown. `problem` gets a
    /// sentence saying which, for the caller's error line.
    InputAction* Resolve(World& world, std::string& problem) const;
};

}  // namespace waymark
