/*
 * Gathers the errors and warnings met while a level is read, and turns them into text for people.
 * An entry starts out as a file, a JSON pointer and a message. The plain form prints these as they
 * are; the placed form reads the files again, looks up the line and column of each pointer, and
 * swaps the pointer for an object name and a field path. Entries keep the order in which they were
 * added in both forms.
 */
#include "waymark/level/LevelError.h"

#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "waymark/core/Log.h"
#include "waymark/core/ProblemLine.h"
#include "waymark/level/Json.h"

namespace waymark {

// A pointer wins over a line: an entry that has both prints only the pointer. Without a pointer
// the result is "a.json:3:7: message", "a.json:3: message" when the column is 0, or "a.json:
// message" when the line is 0 too.
std::string LevelError::ToString() const {
    if (pointer.empty() && line > 0 && column > 0)
        return Concat(file, ":", line, ":", column, ": ", message);
    if (pointer.empty() && line > 0) return Concat(file, ":", line, ": ", message);
    if (pointer.empty()) return Concat(file, ": ", message);
    return Concat(file, ": ", pointer, ": ", message);
}

// Line and column keep their defaults here; PlaceAll takes a line of 0 to mean that the place must
// still be looked up from the pointer.
void LevelReport::Add(std::string file, std::string pointer, std::string message) {
    errors_.push_back({std::move(file), std::move(pointer), std::move(message)});
}

void LevelReport::Append(const LevelReport& other) {
    errors_.insert(errors_.end(), other.errors_.begin(), other.errors_.end());
    warnings_.insert(warnings_.end(), other.warnings_.begin(), other.warnings_.end());
}

// Errors only; warnings come out through PlacedWarningLines.
std::vector<std::string> LevelReport::Lines() const {
    std::vector<std::string> out;
    out.reserve(errors_.size());
    for (const auto& e : errors_)
        out.push_back(e.ToString());
    return out;
}

void LevelReport::Warn(std::string file, std::string pointer, std::string message) {
    warnings_.push_back({std::move(file), std::move(pointer), std::move(message)});
}

namespace {

// Splits a JSON pointer at its slashes and undoes the escapes: "/objects/2/a~1b" gives "objects",
// "2" and "a/b". An empty pointer, or one with no leading slash, gives no tokens, while a trailing
// slash gives a last empty token.
std::vector<std::string> PointerTokens(std::string_view pointer) {
    std::vector<std::string> tokens;
    size_t at = 0;
    while (at < pointer.size() && pointer[at] == '/') {
        size_t end = pointer.find('/', at + 1);
        if (end == std::string_view::npos) end = pointer.size();
        std::string t;
        for (size_t i = at + 1; i < end; ++i) {
            // Both characters of an escape are consumed in one pass, so "~01" becomes "~1" and is
            // not decoded again into a slash. A tilde that ends its token is kept as it stands.
            if (pointer[i] == '~' && i + 1 < end) {
                t += pointer[i + 1] == '1' ? '/' : '~';
                ++i;
            } else {
                t += pointer[i];
            }
        }
        tokens.push_back(std::move(t));
        at = end;
    }
    return tokens;
}

bool IsIndex(const std::string& t) {
    // Nine digits at most keep the value below one billion, so the std::stoul calls in WordsAt
    // cannot throw for a number that is too large.
    return !t.empty() && t.size() <= 9 && t.find_first_not_of("0123456789") == std::string::npos;
}

// "OnEnter[0].operation" for the tokens from `first` on.
std::string FieldPath(const std::vector<std::string>& tokens, size_t first) {
    std::string out;
    for (size_t i = first; i < tokens.size(); ++i) {
        if (IsIndex(tokens[i]))
            out += Concat("[", tokens[i], "]");
        else
            out += out.empty() ? tokens[i] : "." + tokens[i];
    }
    return out;
}

// What a pointer names in words: the object's name, and "Component.field" for a pointer inside
// one of its components (else the key path, "parent" or "scenes[2]"). Without the document
// only the key path is known.
struct PointerWords {
    std::string object;
    std::string what;
};

// With an object named "Door" whose first component has type "Mover",
// "/objects/2/components/0/speed" gives "Door" and "Mover.speed", and "/objects/2/parent" gives
// "Door" and "parent". If the object cannot be found, the whole key path is used and the object
// name stays empty.
PointerWords WordsAt(const Json* doc, const std::string& pointer) {
    const std::vector<std::string> t = PointerTokens(pointer);
    PointerWords w;
    const Json* o = nullptr;
    // The document may be one that failed to parse. It is then a discarded value, is_object is
    // false, and the key path is used.
    if (doc && doc->is_object() && t.size() >= 2 && t[0] == "objects" && IsIndex(t[1])) {
        auto objects = doc->find("objects");
        const size_t i = std::stoul(t[1]);
        if (objects != doc->end() && objects->is_array() && i < objects->size() &&
            (*objects)[i].is_object())
            o = &(*objects)[i];
    }
    if (!o) {
        w.what = FieldPath(t, 0);
        return w;
    }
    if (auto name = o->find("name"); name != o->end() && name->is_string())
        w.object = name->get<std::string>();
    if (t.size() >= 4 && t[2] == "components" && IsIndex(t[3])) {
        // This label stays in use when the component has no readable type.
        std::string type = Concat("components[", t[3], "]");
        auto list = o->find("components");
        const size_t k = std::stoul(t[3]);
        if (list != o->end() && list->is_array() && k < list->size() && (*list)[k].is_object())
            if (auto ty = (*list)[k].find("type"); ty != (*list)[k].end() && ty->is_string())
                type = ty->get<std::string>();
        const std::string field = FieldPath(t, 4);
        // A problem with the type itself (a misspelt one) is not a field of that type.
        if (field == "type") type = Concat("components[", t[3], "]");
        w.what = field.empty() ? type : Concat(type, ".", field);
        return w;
    }
    w.what = FieldPath(t, 2);
    return w;
}

// Every problem of `errors` as one line (ProblemLine), its place read from its file (under
// `root` when relative).
std::vector<std::string> PlaceAll(const std::vector<LevelError>& errors,
                                  const std::filesystem::path& root) {
    struct FilePlaces {
        std::map<std::string, TextPlace> places;
        Json doc;
    };
    // Grouping by file means each file is read and parsed once, however many problems it has.
    // Entries with a line already, or without a pointer, ask for no lookup.
    std::map<std::string, std::vector<std::string>> pointersByFile;
    for (const auto& e : errors)
        if (e.line == 0 && !e.pointer.empty()) pointersByFile[e.file].push_back(e.pointer);
    std::map<std::string, FilePlaces> files;
    for (auto& [file, pointers] : pointersByFile) {
        std::filesystem::path path = file;
        std::error_code ec;
        // A relative path is tried under `root` first, and otherwise taken relative to the working
        // directory.
        if (path.is_relative() && std::filesystem::is_regular_file(root / path, ec))
            path = root / path;
        // A file that cannot be found gets no entry in `files`, so its problems are still listed,
        // only without a line and with the key path as words.
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        // The key is the file name as the entry spells it, not the resolved path, because the loop
        // below looks it up by e.file.
        FilePlaces& f = files[file];
        f.places = LocateJsonPointers(s, pointers);
        // The file may be the very one with broken syntax, so parsing must not throw; a failed
        // parse leaves a discarded value that WordsAt can handle.
        f.doc = Json::parse(s, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    }
    std::vector<std::string> out;
    out.reserve(errors.size());
    for (const auto& e : errors) {
        TextPlace at{e.line, e.column};
        const Json* doc = nullptr;
        if (auto f = files.find(e.file); f != files.end()) {
            if (auto p = f->second.places.find(e.pointer); p != f->second.places.end())
                at = p->second;
            doc = &f->second.doc;
        }
        std::string place = e.file;
        if (at.line > 0) place += Concat(":", at.line);
        if (at.line > 0 && at.column > 0) place += Concat(":", at.column);
        const PointerWords w = WordsAt(doc, e.pointer);
        out.push_back(ProblemLine(place, w.object, w.what, e.message));
    }
    return out;
}

}  // namespace

std::vector<std::string> LevelReport::PlacedLines(const std::filesystem::path& root) const {
    return PlaceAll(errors_, root);
}

std::vector<std::string> LevelReport::PlacedWarningLines(const std::filesystem::path& root) const {
    return PlaceAll(warnings_, root);
}

// Searches the ToString text, so a fragment may match the file, the pointer or the message, or run
// across them. Warnings are not searched.
bool LevelReport::Contains(std::string_view fragment) const {
    for (const auto& e : errors_)
        if (e.ToString().find(fragment) != std::string::npos) return true;
    return false;
}

// The reverse of the unescaping in PointerTokens: "a/b~c" becomes "a~1b~0c". It works on one key
// and adds no leading slash.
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
