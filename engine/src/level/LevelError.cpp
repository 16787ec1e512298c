#include "waymark/level/LevelError.h"

#include "waymark/core/Log.h"

namespace waymark {

std::string LevelError::ToString() const {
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
