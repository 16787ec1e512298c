#include "waymark/level/PersistSetting.h"

#include "waymark/core/Log.h"

namespace waymark {

std::string PlainFileNameProblem(std::string_view name) {
    if (name.empty()) return "is empty";
    if (name.size() > 255) return "is longer than 255 bytes";
    if (name == "." || name.find("..") != std::string_view::npos) return "contains \"..\"";
    for (char c : name) {
        if (c == '/' || c == '\\') return "contains a folder separator";
        if (c == ':') return "contains \":\"";
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return "contains a control character";
    }
    return {};
}

void ParsePersistSetting(const Json& value, const std::string& file, const std::string& pointer,
                         PersistSettings& out, LevelReport& report) {
    if (!value.is_object()) {
        report.Add(file, pointer,
                   Concat("expected an object such as {\"file\": \"save.json\"}, got ",
                          DescribeJsonValue(value)));
        return;
    }
    bool hasFile = false;
    for (const auto& [key, v] : value.items()) {
        const std::string at = pointer + "/" + PointerToken(key);
        if (key != "file" && key != "folder") {
            report.Add(file, at, Concat("unknown key \"", key, "\"; expected file or folder"));
            continue;
        }
        if (!v.is_string()) {
            report.Add(file, at, Concat("expected a file name, got ", DescribeJsonValue(v)));
            continue;
        }
        const std::string name = v.get<std::string>();
        if (std::string problem = PlainFileNameProblem(name); !problem.empty()) {
            report.Add(file, at,
                       Concat("expected a plain ", key == "file" ? "file" : "folder",
                              " name (no folders, no \"..\"); \"", name, "\" ", problem));
            continue;
        }
        (key == "file" ? out.file : out.folder) = name;
        if (key == "file") hasFile = true;
    }
    if (!hasFile && !value.contains("file"))
        report.Add(file, pointer, "missing key \"file\": the save file's name, such as save.json");
}

}  // namespace waymark
