#include "waymark/level/Json.h"

#include <fstream>
#include <sstream>

#include "waymark/core/Log.h"

namespace waymark {

std::optional<Json> ParseLevelJson(std::string_view text, const std::string& file,
                                   LevelReport& report) {
    try {
        return Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true,
                           /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
        // Drop the library's "[json.exception.parse_error.101] " prefix; keep line and column.
        std::string what = e.what();
        if (size_t p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        report.Add(file, "", Concat("malformed JSON: ", what));
    }
    return std::nullopt;
}

std::optional<Json> ReadLevelJson(const std::filesystem::path& path, const std::string& file,
                                  LevelReport& report) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        report.Add(file, "", "file not found");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        report.Add(file, "", "file cannot be read");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseLevelJson(text.str(), file, report);
}

std::string DescribeJsonValue(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return Concat("a bool (", v.get<bool>() ? "true" : "false", ")");
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return Concat("an integer (", v.dump(), ")");
        case Json::value_t::number_float:
            return Concat("a number (", v.dump(), ")");
        case Json::value_t::string: {
            std::string s = v.dump();
            if (s.size() > 40) s = s.substr(0, 37) + "...";
            return Concat("a string (", s, ")");
        }
        case Json::value_t::array:
            return Concat("an array of ", v.size());
        case Json::value_t::object:
            return "an object";
        default:
            return "a value";
    }
}

}  // namespace waymark
