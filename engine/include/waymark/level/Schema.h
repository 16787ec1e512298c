#pragma once
// The JSON Schema (draft-07) of the level format, generated from the type registry, so that an
// editor completes and checks project, scene and template files. `waymark schema` prints it.

#include <nlohmann/json.hpp>

#include "waymark/level/Json.h"

namespace waymark {

struct StructInfo;

enum class SchemaRoot {
    Any,      // a project file or a scene (or template) file
    Project,  // game.json
    Scene,    // scene and template files
};

/// The schema; every part is also under "definitions" ("project", "scene", "component.<Type>").
Json BuildLevelSchema(SchemaRoot root = SchemaRoot::Any);

/// The schema of an object holding the fields of a registered struct (a project or asset file),
/// each value described as in level files, referring to the level schema's "definitions";
/// `defaults` (an instance, or null) gives the defaults shown, `properties` keys besides the
/// fields.
Json StructFieldsSchema(const StructInfo& info, const void* defaults,
                        Json properties = Json::object());
/// A schema document for one kind of file: `root` (such as a StructFieldsSchema) with the level
/// schema's definitions that it uses, and no others.
Json BuildFileSchema(Json root, const std::string& title);

}  // namespace waymark
