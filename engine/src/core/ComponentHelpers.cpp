/*
 * Reports wrong component settings in one format, naming scene, object, component type and field,
 * and guards parent changes against cycles in the hierarchy.
 */
#include "waymark/core/ComponentHelpers.h"

#include "waymark/core/Log.h"
#include "waymark/core/ProblemLine.h"
#include "waymark/core/Scene.h"
#include "waymark/core/SceneObject.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

// The component must already be on an object in a scene, as both are named in the text. An empty
// field names the type alone; otherwise the two are joined, as in "Light.color".
std::string ConfigErrorText(const Component& component, std::string_view field,
                            std::string_view message) {
    const std::string& type = component.type().name;
    const std::string what = field.empty() ? type : Concat(type, ".", field);
    return ProblemLine(component.object().scene().path(), component.object().name(), what, message);
}

void ConfigError(const Component& component, std::string_view field, std::string_view message) {
    Log::Error(ConfigErrorText(component, field, message));
}

bool CheckParent(const Component& component, std::string_view field, const Transform& child,
                 const Transform* parent) {
    // A null parent passes, since it cannot close a cycle.
    if (!parent || !parent->IsChildOf(child)) return true;
    const std::string& name = child.object().name();
    ConfigError(component, field,
                parent == &child
                    ? "is " + name + " itself: an object cannot be its own parent"
                    : "is a child of " + name + ": an object cannot be put under its own child");
    return false;
}

bool SetParentOrReport(const Component& component, std::string_view field, Transform& child,
                       Transform* parent) {
    // On failure the error is already logged and the child stays where it was.
    if (!CheckParent(component, field, child, parent)) return false;
    child.SetParent(parent, true);
    return true;
}

void ConfigErrorOnce::Report(const Component& component, std::string_view field,
                             std::string_view message) {
    // One report per ConfigErrorOnce object: a later call is dropped even if its field or message
    // differs.
    if (reported_) return;
    reported_ = true;
    ConfigError(component, field, message);
}

}  // namespace waymark
