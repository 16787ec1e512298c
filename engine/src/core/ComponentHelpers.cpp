#include "waymark/core/ComponentHelpers.h"

#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

std::string ConfigErrorText(const Component& component, std::string_view field,
                            std::string_view message) {
    std::string text = component.object().name();
    text += '.';
    text += component.type().name;
    if (!field.empty()) {
        text += '.';
        text += field;
    }
    text += ": ";
    text += message;
    return text;
}

void ConfigError(const Component& component, std::string_view field, std::string_view message) {
    Log::Error(ConfigErrorText(component, field, message));
}

void ConfigErrorOnce::Report(const Component& component, std::string_view field,
                             std::string_view message) {
    if (reported_) return;
    reported_ = true;
    ConfigError(component, field, message);
}

}  // namespace waymark
