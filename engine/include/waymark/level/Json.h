#pragma once
// Reading the JSON of level files: comments are allowed, and a parse error becomes a level
// problem with line and column instead of an exception.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "waymark/level/LevelError.h"

namespace waymark {

using Json = nlohmann::json;

/// Parses `text` (comments allowed); records a problem under `file` and returns nothing when it
/// is not well-formed JSON.
std::optional<Json> ParseLevelJson(std::string_view text, const std::string& file,
                                   LevelReport& report);
/// Reads and parses a file; a missing or unreadable file is a problem too.
std::optional<Json> ReadLevelJson(const std::filesystem::path& path, const std::string& file,
                                  LevelReport& report);

/// "a string", "an integer", "an array", ... for messages.
std::string DescribeJsonValue(const Json& value);

}  // namespace waymark
