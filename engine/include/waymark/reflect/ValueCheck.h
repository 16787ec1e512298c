#pragma once
// Checks of names that level data gives as plain strings but that must name something outside
// the scene: input actions now; tags, animation parameters, mixer parameters and interface
// element names as their modules arrive. The module that owns the names registers a check on
// the string field that holds one:
//
//     type.Field<&InputActionReference::action>("action").Check(&CheckActionName);
//
// The level loader calls it for every value it reads into that field (so `waymark lint` does
// too), and reports what it returns at the value's place. A check fails with the problem, and
// the nearest valid name as "; did you mean \"...\"?".

#include <memory>
#include <string>
#include <string_view>

#include "waymark/core/Result.h"

namespace waymark {

struct ProjectSettings;

/// What a check may ask of the loader that calls it.
class ValueCheckContext {
public:
    virtual ~ValueCheckContext() = default;
    /// The project's settings: tags, layers, the input action set file.
    virtual const ProjectSettings& settings() const = 0;
    /// A slot kept for one load or lint (all scenes of a build order), for what a check works
    /// out once (the names it checks against); `key` is any address of the check's own.
    virtual std::shared_ptr<void>& Cache(const void* key) = 0;
};

/// Success when `name` is fine, else the problem.
using ValueCheck = Result (*)(std::string_view name, ValueCheckContext& context);

}  // namespace waymark
