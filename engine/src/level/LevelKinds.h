#pragma once
// The level module's facets of the built-in value kinds (how level data checks, writes and
// describes them in the schema), added to their entries in reflect/ValueKinds.h, and the pieces
// of schema that kinds and the level schema share.

#include <nlohmann/json.hpp>

#include "waymark/level/Json.h"
#include "waymark/reflect/TypeRegistry.h"
#include "waymark/reflect/ValueKinds.h"

namespace waymark::loader {

/// The entry of `kind`, with the level module's facets of the built-in kinds in place.
const ValueKindInfo& LevelKind(ValueKind kind);

/// {"$ref": "#/definitions/<name>"}.
Json SchemaRef(const std::string& name);
/// An array of exactly `n` numbers.
Json NumberArraySchema(size_t n);
/// Writes the bounds of a number into its schema `s`.
void SchemaBounds(const FieldRange& r, Json& s);

}  // namespace waymark::loader
