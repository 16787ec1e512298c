#pragma once
// Reading the JSON of level files: comments are allowed, and a parse error, a number too large
// for a double or a key given twice in one object becomes a level problem with line and column
// instead of an exception or a silent choice.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "waymark/level/LevelError.h"

namespace waymark {

using Json = nlohmann::json;

/// Parses `text` (comments allowed); records problems under `file` and returns nothing when it
/// is not well-formed JSON or repeats a key.
std::optional<Json> ParseLevelJson(std::string_view text, const std::string& file,
                                   LevelReport& report);
/// Reads and parses a file; a missing, unreadable or non-regular file is a problem too.
std::optional<Json> ReadLevelJson(const std::filesystem::path& path, const std::string& file,
                                  LevelReport& report);

/// A place in a text, both counted from 1 (the column in bytes).
struct TextPlace {
    int line = 0;
    int column = 0;
};

/// Where the values at `pointers` sit in `text`: for a member of an object the place of its key,
/// for an array element the place of its value. A pointer that names nothing in the text gets
/// the place of its deepest enclosing value; one that cannot be placed at all is left out.
std::map<std::string, TextPlace> LocateJsonPointers(std::string_view text,
                                                    const std::vector<std::string>& pointers);

/// Why a regular file cannot be read as one ("is a directory", "not found", ...), or "" when it
/// can. For messages about files named in level data or on the command line.
std::string FileProblem(const std::filesystem::path& path);

/// "a string", "an integer", "an array", ... for messages.
std::string DescribeJsonValue(const Json& value);

}  // namespace waymark
