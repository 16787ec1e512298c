#include "waymark/app/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "waymark/core/Component.h"
#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

namespace {

struct Verb {
    std::string name;
    std::string usage;
    InputVerbParser parser;
};

std::vector<Verb>& Verbs() {
    static std::vector<Verb> verbs;
    return verbs;
}

// Splits a line into words; false when a quote is not closed.
bool Split(std::string_view text, std::vector<std::string>& words, std::vector<bool>& quoted) {
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r'))
            ++i;
        if (i >= text.size()) break;
        std::string word;
        if (text[i] == '"') {
            ++i;
            bool closed = false;
            while (i < text.size()) {
                char c = text[i++];
                if (c == '\\' && i < text.size() && (text[i] == '"' || text[i] == '\\')) {
                    word += text[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word += c;
                }
            }
            if (!closed) return false;
            words.push_back(std::move(word));
            quoted.push_back(true);
        } else {
            while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r')
                word += text[i++];
            words.push_back(std::move(word));
            quoted.push_back(false);
        }
    }
    return true;
}

bool ParseInt(std::string_view s, int64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ParseFloat(std::string_view s, float& out) {
    std::string copy(s);
    char* end = nullptr;
    double d = std::strtod(copy.c_str(), &end);
    if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(d)) return false;
    out = static_cast<float>(d);
    return true;
}

// call <object path> <Component> <operation> [argument]
bool ParseCall(const InputScriptLine& line, InputCommand& out, std::string& error) {
    if (line.args.size() < 3 || line.args.size() > 4) {
        error = "expected: call <object path> <Component> <operation> [argument]";
        return false;
    }
    const std::string path = line.args[0];
    const std::string typeName = line.args[1];
    const std::string opName = line.args[2];
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    if (!type) {
        std::vector<std::string> names;
        for (const TypeInfo* t : TypeRegistry::Get().types())
            names.push_back(t->name);
        std::string near = TypeRegistry::Nearest(typeName, names);
        error = Concat("unknown component type \"", typeName, "\"",
                       near.empty() ? "" : Concat("; did you mean \"", near, "\"?"));
        return false;
    }
    std::vector<ArgKind> offered;
    std::vector<std::string> opNames;
    for (const auto& op : type->operations) {
        if (op.name == opName) offered.push_back(op.arg);
        opNames.push_back(op.name);
    }
    if (offered.empty()) {
        std::string near = TypeRegistry::Nearest(opName, opNames);
        error = Concat("unknown operation \"", opName, "\" of ", typeName,
                       near.empty() ? "" : Concat("; did you mean \"", near, "\"?"));
        return false;
    }
    auto offers = [&](ArgKind k) {
        return std::find(offered.begin(), offered.end(), k) != offered.end();
    };
    Arg arg;
    std::string objectArg;
    ArgKind kind = ArgKind::None;
    if (line.args.size() == 4) {
        const std::string& a = line.args[3];
        const bool q = line.quoted[3];
        int64_t i = 0;
        float f = 0.f;
        if (!q && (a == "true" || a == "false") && offers(ArgKind::Bool)) {
            kind = ArgKind::Bool;
            arg = Arg::Bool(a == "true");
        } else if (!q && ParseInt(a, i) && offers(ArgKind::Int) && i >= INT32_MIN &&
                   i <= INT32_MAX) {
            kind = ArgKind::Int;
            arg = Arg::Int(static_cast<int32_t>(i));
        } else if (!q && ParseFloat(a, f) && offers(ArgKind::Int) && !offers(ArgKind::Float) &&
                   f == std::floor(f) && f >= -2147483648.f && f < 2147483648.f) {
            // 3.0 is an integer written as a number.
            kind = ArgKind::Int;
            arg = Arg::Int(static_cast<int32_t>(f));
        } else if (!q && ParseFloat(a, f) && offers(ArgKind::Float)) {
            kind = ArgKind::Float;
            arg = Arg::Float(f);
        } else if (offers(ArgKind::String)) {
            kind = ArgKind::String;
            arg = Arg::String(a);
        } else if (offers(ArgKind::Object)) {
            kind = ArgKind::Object;
            objectArg = a;
        } else {
            kind = ArgKind::Material;  // reported below: no form takes this argument
        }
    }
    if (!offers(kind) || kind == ArgKind::Material || kind == ArgKind::SoundClip ||
        kind == ArgKind::AnimationClip) {
        std::string forms;
        for (ArgKind k : offered) {
            const char* n = ArgKindName(k);
            const bool vowel = std::string_view("aeiou").find(n[0]) != std::string_view::npos;
            if (!forms.empty()) forms += " or ";
            forms +=
                k == ArgKind::None ? std::string("no argument") : Concat(vowel ? "an " : "a ", n);
        }
        error = Concat("operation ", typeName, ".", opName, " takes ", forms,
                       line.args.size() == 4 ? Concat("; \"", line.args[3], "\" does not fit")
                                             : std::string("; no argument given"));
        return false;
    }
    arg.kind = kind;
    const int lineNo = line.line;
    out = [path, type, opName, kind, arg, objectArg, lineNo](World& world) {
        auto problem = [&](std::string message) {
            if (auto* player = world.GetSystem<InputScriptPlayer>())
                player->ReportProblem(lineNo, world.time().frameCount, std::move(message));
            else
                Log::Error(Concat("Input script line ", lineNo, ": ", message));
        };
        SceneObject* o = world.FindObject(path);
        if (!o) {
            problem(Concat("no object at path \"", path, "\""));
            return;
        }
        Component* target = nullptr;
        for (const auto& c : o->components())
            if (!c->destroyPending() && c->type().IsA(*type)) {
                target = c.get();
                break;
            }
        if (!target) {
            problem(Concat("object \"", path, "\" has no component ", type->name));
            return;
        }
        const OperationInfo* op = target->type().FindOperation(opName, kind);
        Arg a = arg;
        if (kind == ArgKind::Object) {
            a = Arg::ObjectRef(world.FindObject(objectArg));
            if (!a.object) problem(Concat("no object at path \"", objectArg, "\"; passing none"));
        }
        if (Log::TraceEnabled())
            Log::Trace(Concat("call ", path, ".", type->name, ".", opName,
                              a.kind == ArgKind::None ? "" : " ", a.ToString()));
        op->invoke(target, a);
    };
    return true;
}

bool ParseQuit(const InputScriptLine& line, InputCommand& out, std::string& error) {
    if (!line.args.empty()) {
        error = "expected: quit";
        return false;
    }
    out = [](World& world) { world.RequestQuit(); };
    return true;
}

// Writes where an object stands and which way it faces, for whoever writes a walkthrough: the
// frame numbers of turns and walks come from these lines.
bool ParseWhere(const InputScriptLine& line, InputCommand& out, std::string& error) {
    if (line.args.size() != 1) {
        error = "expected: where <object path>";
        return false;
    }
    const std::string path = line.args[0];
    const int lineNo = line.line;
    out = [path, lineNo](World& world) {
        SceneObject* o = world.FindObject(path);
        if (!o) {
            Log::Error(Concat("Input script line ", lineNo, ": no object at path \"", path, "\""));
            return;
        }
        const Vec3 p = o->transform().position();
        const Vec3 f = o->transform().forward();
        const float heading = std::atan2(f.x, f.z) * 57.29578f;
        const float pitch = -std::asin(std::clamp(f.y, -1.f, 1.f)) * 57.29578f;
        char text[160];
        std::snprintf(text, sizeof text, "Where: %s at (%.2f, %.2f, %.2f), heading %.1f, pitch %.1f",
                      path.c_str(), p.x, p.y, p.z, heading, pitch);
        Log::Info(text);
    };
    return true;
}

}  // namespace

WAYMARK_INPUT_VERB("call", "call <object path> <Component> <operation> [argument]", &ParseCall);
WAYMARK_INPUT_VERB("quit", "quit", &ParseQuit);
WAYMARK_INPUT_VERB("where", "where <object path>", &ParseWhere);

bool SplitScriptWords(std::string_view text, std::vector<std::string>& words,
                      std::vector<bool>& quoted) {
    return Split(text, words, quoted);
}

std::string InputScriptError::ToString(std::string_view file) const {
    if (line == 0) return Concat(file, ": ", message);
    return Concat(file, ":", line, ": ", message);
}

bool InputScript::RegisterVerb(std::string verb, std::string usage, InputVerbParser parser) {
    for (const auto& v : waymark::Verbs())
        WAYMARK_ASSERT(v.name != verb, "input script verb registered twice");
    waymark::Verbs().push_back({std::move(verb), std::move(usage), parser});
    return true;
}

std::vector<std::pair<std::string, std::string>> InputScript::Verbs() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& v : waymark::Verbs())
        out.emplace_back(v.name, v.usage);
    std::sort(out.begin(), out.end());
    return out;
}

bool InputScript::Parse(std::string_view text, std::vector<InputScriptError>& errors) {
    const size_t before = errors.size();
    commands_.clear();
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // A comment is skipped before its words are read: its quotes need not pair up.
        const size_t first = raw.find_first_not_of(" \t\r");
        if (first != std::string_view::npos && raw[first] == '#') continue;
        std::vector<std::string> words;
        std::vector<bool> quoted;
        if (!Split(raw, words, quoted)) {
            errors.push_back({lineNo, "a quote is not closed"});
            continue;
        }
        if (words.empty() || (!quoted[0] && words[0].starts_with("#"))) continue;
        int64_t frame = 0;
        if (quoted[0] || !ParseInt(words[0], frame) || frame < 1) {
            errors.push_back({lineNo, Concat("expected a frame number (1 or more) first, got \"",
                                             words[0], "\"")});
            continue;
        }
        if (words.size() < 2) {
            errors.push_back({lineNo, "expected a verb after the frame number"});
            continue;
        }
        InputScriptLine line;
        line.line = lineNo;
        line.frame = static_cast<uint64_t>(frame);
        line.verb = words[1];
        line.args.assign(words.begin() + 2, words.end());
        line.quoted.assign(quoted.begin() + 2, quoted.end());
        const Verb* verb = nullptr;
        std::vector<std::string> names;
        for (const auto& v : waymark::Verbs()) {
            names.push_back(v.name);
            if (v.name == line.verb) verb = &v;
        }
        if (!verb) {
            std::string near = TypeRegistry::Nearest(line.verb, names);
            std::sort(names.begin(), names.end());
            std::string list;
            for (const auto& n : names)
                list += (list.empty() ? "" : ", ") + n;
            errors.push_back({lineNo, near.empty() ? Concat("unknown verb \"", line.verb,
                                                            "\"; expected one of ", list)
                                                   : Concat("unknown verb \"", line.verb,
                                                            "\"; did you mean \"", near, "\"?")});
            continue;
        }
        Command c;
        c.frame = line.frame;
        c.line = lineNo;
        std::string error;
        if (!verb->parser(line, c.run, error) || !c.run) {
            errors.push_back({lineNo, error.empty() ? Concat("expected: ", verb->usage) : error});
            continue;
        }
        commands_.push_back(std::move(c));
    }
    std::stable_sort(commands_.begin(), commands_.end(),
                     [](const Command& a, const Command& b) { return a.frame < b.frame; });
    return errors.size() == before;
}

bool InputScript::Load(const std::filesystem::path& file, std::vector<InputScriptError>& errors) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        errors.push_back({0, "input script not found"});
        return false;
    }
    if (std::filesystem::is_directory(file, ec)) {
        errors.push_back({0, "is a directory, not an input script"});
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in || !std::filesystem::is_regular_file(file, ec)) {
        errors.push_back({0, "input script cannot be read"});
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), errors);
}

void InputScriptPlayer::Play(InputScript script) {
    script_ = std::move(script);
    next_ = 0;
    problems_.clear();
}

void InputScriptPlayer::ReportProblem(int line, uint64_t frame, std::string message) {
    Log::Error(Concat("Input script line ", line, ": ", message));
    problems_.push_back({line, Concat(message, " (frame ", frame, ")")});
}

void InputScriptPlayer::OnFrameBegin(World& world) {
    const uint64_t frame = world.time().frameCount;
    const auto& commands = script_.commands();
    // Commands of frames already past (a script started late) are skipped, not run late.
    while (next_ < commands.size() && commands[next_].frame < frame)
        ++next_;
    while (next_ < commands.size() && commands[next_].frame == frame)
        commands[next_++].run(world);
}

}  // namespace waymark
