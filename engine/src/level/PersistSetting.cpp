/*
 * Tests whether a text can serve as a plain file name; the result names the first problem found,
 * or is empty.
 */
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
        // The cast keeps UTF-8 bytes, negative where char is signed, from counting as control
        // characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return "contains a control character";
    }
    return {};
}

}  // namespace waymark
