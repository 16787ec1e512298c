#pragma once
// Values generated as level data could write them, right or wrong, for levels made to test the
// loader (the fuzzers): each kind of value says how it draws one (ValueKindInfo::sample).

#include "waymark/level/Json.h"
#include "waymark/reflect/ValueKinds.h"

namespace waymark {

/// A value of `type` drawn from `source`; null for a kind that draws none (leave the field out).
Json SampleValue(const TypeDesc& type, ValueSource& source);

}  // namespace waymark
