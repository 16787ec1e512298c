#pragma once
// The project file's "persist" setting: {"file": "save.json"} keeps the progress numbers and
// the settings in that file of the user's data folder between runs; {"folder": "..."} names the
// game's folder there when the title should not.

#include <string>
#include <string_view>

#include "waymark/core/ProjectSettings.h"
#include "waymark/level/Json.h"
#include "waymark/level/LevelError.h"

namespace waymark {

/// Why `name` is not a plain file name (no folder separators, no "..", no control characters,
/// not empty, at most 255 bytes), or "" when it is one.
std::string PlainFileNameProblem(std::string_view name);

}  // namespace waymark
