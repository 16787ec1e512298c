/*
 * Passes a component's requests on to its world: enabling, delayed operations and routines all end
 * in the world or its scheduler.
 */
#include "waymark/core/Component.h"

#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"
#include "waymark/core/World.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is set first because RefreshLive gets only the component. Without an object there
    // is no world to tell yet.
    if (object_) world().RefreshLive(*this);
}

bool Component::InvokeOperation(std::string_view operation, float delay) {
    // An operation that takes an argument is not found here, so it is reported just like a
    // misspelled name.
    const OperationInfo* op = type_->FindOperation(operation, ArgKind::None);
    if (!op) {
        Log::Error(ConfigErrorText(
            *this, "", Concat("no operation \"", operation, "\" without argument to invoke")));
        return false;
    }
    world().scheduler().Schedule(*this, nullptr, op, delay);
    return true;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return world().scheduler().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    world().scheduler().Stop(handle);
}

void Component::StopAllRoutines() {
    world().scheduler().StopAll(*this);
}

}  // namespace waymark
