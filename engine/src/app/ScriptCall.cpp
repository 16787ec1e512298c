/*
 * Splits script text into words and turns a call line into a function that invokes an operation on
 * a component. ParseCallLine checks the type, the operation and the form of the argument once,
 * against the type registry; objects, components and assets are looked up when the function runs,
 * since they may come and go in between. A problem found while parsing fails the parse, while one
 * found at run time goes to the InputScriptPlayer or the log. Asset arguments can be resolved only
 * after SetScriptAssetFinder has installed a finder.
 */
#include "waymark/app/ScriptCall.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "waymark/core/Component.h"
#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

namespace {

ScriptAssetFinder gAssetFinder = nullptr;

// The first component of `type` on `o`; one being destroyed this frame still counts (it is
// there until the frame ends, as event lists find it), but a live one comes first.
Component* FindComponent(SceneObject& o, const TypeInfo& type) {
    Component* pending = nullptr;
    for (const auto& c : o.components()) {
        if (!c->type().IsA(type)) continue;
        if (!c->destroyPending()) return c.get();
        if (!pending) pending = c.get();
    }
    return pending;
}

}  // namespace

void SetScriptAssetFinder(ScriptAssetFinder finder) {
    gAssetFinder = finder;
}

// Splits at blanks and records for each word whether it was quoted, one entry in quoted per entry
// in words. Both lists are added to, not cleared. An unclosed quote returns false, with the words
// before it already added.
bool SplitScriptWords(std::string_view text, std::vector<std::string>& words,
                      std::vector<bool>& quoted) {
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
                // Within quotes a backslash escapes only a quote or another backslash; before
                // other characters it is kept as written.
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
            // A quote inside an unquoted word is an ordinary character: a"b is one word.
            while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r')
                word += text[i++];
            words.push_back(std::move(word));
            quoted.push_back(false);
        }
    }
    return true;
}

Result ParseCallLine(const InputScriptLine& line, InputCommand& out) {
    if (line.args.size() < 3 || line.args.size() > 4) {
        return Result::Fail("expected: call <object path> <Component> <operation> [argument]");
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
        return Result::Fail(Concat("unknown component type \"", typeName, "\"",
                                   near.empty() ? "" : Concat("; did you mean \"", near, "\"?")));
    }
    // One operation name may be offered with several argument kinds, each as its own entry, so all
    // of them are gathered.
    std::vector<ArgKind> offered;
    std::vector<std::string> opNames;
    for (const auto& op : type->operations) {
        if (op.name == opName) offered.push_back(op.arg);
        opNames.push_back(op.name);
    }
    if (offered.empty()) {
        std::string near = TypeRegistry::Nearest(opName, opNames);
        return Result::Fail(Concat("unknown operation \"", opName, "\" of ", typeName,
                                   near.empty() ? "" : Concat("; did you mean \"", near, "\"?")));
    }
    auto offers = [&](ArgKind k) {
        return std::find(offered.begin(), offered.end(), k) != offered.end();
    };
    // The argument is read as the offered kind it fits best; of two that fit alike, the first
    // in the order of argument kinds (a bool before a text, a text before an object).
    Arg arg;
    ArgKind kind = ArgKind::None;
    // Without an argument, kind stays None and fits stays true, and the offers test below decides
    // whether the operation can be called bare.
    bool fits = true;
    if (line.args.size() == 4) {
        int best = 0;
        for (ArgKind k : AllArgKinds()) {
            ValueKind carrier;
            if (!offers(k) || !ValueKindOfArg(k, carrier)) continue;
            // A kind without a reader scores 0, which cannot beat best, so it is not chosen.
            auto read = KindInfo(carrier).argFromWord;
            Arg a;
            const int fit = read ? read(k, line.args[3], line.quoted[3], a) : 0;
            // Strictly greater, so that a tie keeps the earlier kind: fits of 1, 2, 2 choose the
            // second.
            if (fit > best) {
                best = fit;
                kind = k;
                arg = a;
            }
        }
        fits = best > 0;
    }
    if (!fits || !offers(kind)) {
        std::string forms;
        for (ArgKind k : offered) {
            const char* n = ArgKindName(k);
            const bool vowel = std::string_view("aeiou").find(n[0]) != std::string_view::npos;
            if (!forms.empty()) forms += " or ";
            forms +=
                k == ArgKind::None ? std::string("no argument") : Concat(vowel ? "an " : "a ", n);
        }
        return Result::Fail(Concat("operation ", typeName, ".", opName, " takes ", forms,
                                   line.args.size() == 4
                                       ? Concat("; \"", line.args[3], "\" does not fit")
                                       : std::string("; no argument given")));
    }
    arg.kind = kind;
    const int lineNo = line.line;
    // type is kept as a pointer, so the type's registry entry has to outlive the command.
    out = [path, type, opName, kind, arg, lineNo](World& world) {
        auto problem = [&](std::string message) {
            // A line number of 0 or less marks a call without a script line, so its problems go
            // only to the log and not to the player.
            if (auto* player = world.GetSystem<InputScriptPlayer>(); player && lineNo > 0)
                player->ReportProblem(lineNo, world.time().frameCount, std::move(message));
            else if (lineNo > 0)
                Log::Error(Concat("Input script line ", lineNo, ": ", message));
            else
                Log::Error(Concat("call: ", message));
        };
        SceneObject* o = world.FindObjectToCall(path);
        if (!o) {
            problem(Concat("no object at path \"", path, "\""));
            return;
        }
        Component* target = FindComponent(*o, *type);
        if (!target) {
            problem(Concat("object \"", path, "\" has no component ", type->name));
            return;
        }
        // Looked up on the target's own type, which may derive from the named one, and with the
        // kind chosen while parsing, since the name alone can match several entries.
        const OperationInfo* op = target->type().FindOperation(opName, kind);
        Arg a = arg;
        const std::string named = arg.s.str();  // the path of an object or asset argument
        if (kind == ArgKind::Object) {
            // A missing object is reported but the call still goes ahead with none; a missing
            // asset below stops it.
            a = Arg::ObjectRef(world.FindObjectToCall(named));
            if (!a.object) problem(Concat("no object at path \"", named, "\"; passing none"));
        } else if (*AssetKindOfArgKind(kind)) {
            const ResultOf<Asset*> found =
                gAssetFinder ? gAssetFinder(world, kind, named) : Result::Fail("no asset store");
            if (!found) {
                problem(Concat("no ", ArgKindName(kind), " \"", named, "\" (", found.message(),
                               "); not called"));
                return;
            }
            a = Arg::AssetRef(kind, found.value());
        }
        // Tested first so that the text is not put together when tracing is off.
        if (Log::TraceEnabled())
            Log::Trace(Concat("call ", path, ".", type->name, ".", opName,
                              a.kind == ArgKind::None ? "" : " ", a.ToString()));
        op->invoke(target, a);
    };
    return Result::Ok();
}

}  // namespace waymark
