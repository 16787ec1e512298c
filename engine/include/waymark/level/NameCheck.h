#pragma once
// Load-time checks of names that one component's field gives for something another component
// holds: a dialog line names a bool parameter of a character's state machine, say. The field is
// marked in its registration (`.NamesParameterOf("NPCAnimator", "bool")`, naming the
// component-reference field that leads to the holder); the holder's module registers how to
// look the name up in the holder's level data.
//
//     RegisterNameCheck(typeid(AnimParams), &CheckParameterName);

#include <string>
#include <string_view>
#include <typeinfo>

#include <nlohmann/json_fwd.hpp>

namespace waymark {

class AssetStore;

/// The problem with `name` (of the given kind, as the field's registration says) in the level
/// data `holder` of the referred component; "" when the name is fine or cannot be checked.
using NameCheck = std::string (*)(const nlohmann::json& holder, AssetStore& assets,
                                  std::string_view kind, std::string_view name);

bool RegisterNameCheck(const std::type_info& holderType, NameCheck check);
/// The check registered for a component type (or a base of it, by exact type only), or null.
NameCheck FindNameCheck(const std::type_info& holderType);

}  // namespace waymark
