#pragma once
// The JSON Schema (draft-07) of the level format, generated from the type registry, so that an
// editor completes and checks project, scene and template files. `waymark schema` prints it.

#include "waymark/level/Json.h"

namespace waymark {

enum class SchemaRoot {
    Any,      // a project file or a scene (or template) file
    Project,  // game.json
    Scene,    // scene and template files
};

/// The schema; every part is also under "definitions" ("project", "scene", "component.<Type>").
Json BuildLevelSchema(SchemaRoot root = SchemaRoot::Any);

}  // namespace waymark
