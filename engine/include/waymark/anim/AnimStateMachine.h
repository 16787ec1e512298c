#pragma once
// The asset behind AnimParams (`*.animparams.json`): named parameters, states that each play a
// clip of the model, and transitions between states on parameter conditions, exit times and
// blend durations. The format is in docs/animation.md.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "waymark/core/Asset.h"

namespace waymark {

enum class ParamType : uint8_t { Bool, Trigger, Float };

/// Designer-facing name of a parameter type ("bool", "trigger", "float").
const char* ParamTypeName(ParamType type);

struct AnimParameter {
    std::string name;
    ParamType type = ParamType::Bool;
    float defaultValue = 0.f;
};

struct AnimStateDef {
    std::string name;
    std::string clip;
    float speed = 1.f;
    bool loop = true;
};

/// One condition of a transition: a bool equal to `boolValue`, a trigger set, or a float
/// above (`greater`) or below `threshold`.
struct AnimCondition {
    int32_t parameter = 0;
    bool boolValue = true;
    bool greater = true;
    float threshold = 0.f;
};

struct AnimTransition {
    /// Source state, or -1 for any state.
    int32_t from = -1;
    int32_t to = 0;
    std::vector<AnimCondition> conditions;
    /// Fraction of the source state's clip that must have played; negative for none.
    float exitTime = -1.f;
    /// Seconds over which the two states' poses are blended.
    float duration = 0.f;
};

class AnimStateMachine : public Asset {
public:
    static constexpr const char* kAssetKind = "animation states";

    std::vector<AnimTransition> transitions;
    int32_t defaultState = 0;

    const std::vector<AnimParameter>& parameters() const { return parameters_; }
    const std::vector<AnimStateDef>& states() const { return states_; }
    /// Appends a parameter; false, and nothing changes, when one of that name exists.
    bool AddParameter(AnimParameter parameter);
    /// Appends a state; false, and nothing changes, when one of that name exists.
    bool AddState(AnimStateDef state);

    /// Index of the parameter with that name, or -1.
    int32_t FindParameter(std::string_view name) const;
    int32_t FindState(std::string_view name) const;
    /// The names of every parameter of one type (for suggestions).
    std::vector<std::string> ParameterNames(ParamType type) const;

private:
    // Looks a name up without building a string from it.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using NameIndex = std::unordered_map<std::string, int32_t, NameHash, std::equal_to<>>;

    // Transitions and conditions name states and parameters: a machine of thousands finds each
    // name in its index, not by walking the list.
    std::vector<AnimParameter> parameters_;
    std::vector<AnimStateDef> states_;
    NameIndex parameterIndex_, stateIndex_;
};

}  // namespace waymark
