#include "waymark/level/LevelError.h"

#include <fstream>
#include <map>
#include <sstream>

#include "waymark/core/Log.h"
#include "waymark/level/Json.h"

namespace waymark {

std::string LevelError::ToString() const {
    if (pointer.empty() && line > 0 && column > 0)
        return Concat(file, ":", line, ":", column, ": ", message);
    if (pointer.empty() && line > 0) return Concat(file, ":", line, ": ", message);
    if (pointer.empty()) return Concat(file, ": ", message);
    return Concat(file, ": ", pointer, ": ", message);
}

void LevelReport::Add(std::string file, std::string pointer, std::string message) {
    errors_.push_back({std::move(file), std::move(pointer), std::move(message)});
}

void LevelReport::Append(const LevelReport& other) {
    errors_.insert(errors_.end(), other.errors_.begin(), other.errors_.end());
}

std::vector<std::string> LevelReport::Lines() const {
    std::vector<std::string> out;
    out.reserve(errors_.size());
    for (const auto& e : errors_)
        out.push_back(e.ToString());
    return out;
}

namespace {

// The name of the object a pointer such as "/objects/6/components/0" lies in, or "".
std::string ObjectNameAt(const Json& doc, const std::string& pointer) {
    constexpr std::string_view kObjects = "/objects/";
    if (!pointer.starts_with(kObjects) || !doc.is_object()) return "";
    size_t end = pointer.find('/', kObjects.size());
    const std::string index = pointer.substr(kObjects.size(), end - kObjects.size());
    if (index.empty() || index.size() > 9 ||
        index.find_first_not_of("0123456789") != std::string::npos)
        return "";
    const size_t i = std::stoul(index);
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array() || i >= objects->size()) return "";
    const Json& o = (*objects)[i];
    if (!o.is_object() || !o.contains("name") || !o["name"].is_string()) return "";
    return o["name"].get<std::string>();
}

}  // namespace

std::vector<std::string> LevelReport::PlacedLines(const std::filesystem::path& root) const {
    struct FilePlaces {
        std::map<std::string, TextPlace> places;
        Json doc;
    };
    std::map<std::string, std::vector<std::string>> pointersByFile;
    for (const auto& e : errors_)
        if (e.line == 0 && !e.pointer.empty()) pointersByFile[e.file].push_back(e.pointer);
    std::map<std::string, FilePlaces> files;
    for (auto& [file, pointers] : pointersByFile) {
        std::filesystem::path path = file;
        std::error_code ec;
        if (path.is_relative() && std::filesystem::is_regular_file(root / path, ec))
            path = root / path;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        FilePlaces& f = files[file];
        f.places = LocateJsonPointers(s, pointers);
        f.doc = Json::parse(s, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    }
    std::vector<std::string> out;
    out.reserve(errors_.size());
    for (const auto& e : errors_) {
        TextPlace at{e.line, e.column};
        std::string object;
        if (auto f = files.find(e.file); f != files.end()) {
            if (auto p = f->second.places.find(e.pointer); p != f->second.places.end())
                at = p->second;
            object = ObjectNameAt(f->second.doc, e.pointer);
        }
        if (at.line == 0) {
            out.push_back(e.ToString());
            continue;
        }
        std::string line = at.column > 0 ? Concat(e.file, ":", at.line, ":", at.column)
                                         : Concat(e.file, ":", at.line);
        if (!object.empty()) line += Concat(" (", object, ")");
        line +=
            e.pointer.empty() ? Concat(": ", e.message) : Concat(" ", e.pointer, ": ", e.message);
        out.push_back(std::move(line));
    }
    return out;
}

bool LevelReport::Contains(std::string_view fragment) const {
    for (const auto& e : errors_)
        if (e.ToString().find(fragment) != std::string::npos) return true;
    return false;
}

std::string PointerToken(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

}  // namespace waymark
