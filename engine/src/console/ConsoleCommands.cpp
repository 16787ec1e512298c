// The console's own commands. A `call` is read as an input script's `call` line is (the same
// checks, the same call); a `set` is checked against the field as level data's set entries are
// and written through an event list's set entry, so that it notifies and traces alike.

#include <charconv>
#include <cmath>
#include <map>
#include <memory>

#include "waymark/app/InputScript.h"
#include "waymark/console/Console.h"
#include "waymark/core/Component.h"
#include "waymark/core/SceneObject.h"
#include "waymark/core/World.h"
#include "waymark/events/EventList.h"
#include "waymark/level/DataAsset.h"
#include "waymark/level/JsonTree.h"
#include "waymark/reflect/TypeRegistry.h"
#include "waymark/reflect/ValueCheck.h"
#include "waymark/scenes/SceneManager.h"

namespace waymark {

namespace {

using W = ConsoleWord;

// The result is either empty or begins with its own separator, so callers can append it to a
// message without a test.
std::string Nearest(std::string_view name, const std::vector<std::string>& names) {
    const std::string near = TypeRegistry::Nearest(name, names);
    return near.empty() ? std::string() : Concat("; did you mean \"", near, "\"?");
}

const TypeInfo* FindType(std::string_view name, std::string& error) {
    if (const TypeInfo* t = TypeRegistry::Get().Find(name)) return t;
    std::vector<std::string> names;
    for (const TypeInfo* t : TypeRegistry::Get().types())
        names.push_back(t->name);
    // error is written only on failure; a caller should go by the returned pointer.
    error = Concat("unknown component type \"", name, "\"", Nearest(name, names));
    return nullptr;
}

// The first live component of `type` on the object at `path`; nullptr with the reason.
Component* FindTarget(World& world, const std::string& path, const TypeInfo& type,
                      std::string& error) {
    SceneObject* o = world.FindObject(path);
    if (!o) {
        error = Concat("no object at path \"", path, "\"");
        return nullptr;
    }
    // IsA also accepts types derived from the one named, so giving a base type finds the first
    // component that extends it. One awaiting destruction is passed over in favour of a live one
    // after it.
    for (const auto& c : o->components())
        if (!c->destroyPending() && c->type().IsA(type)) return c.get();
    error = Concat("object \"", path, "\" has no component ", type.name);
    return nullptr;
}

bool ParseNumber(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The whole text must be used up: "12abc" stops after 2 characters and is refused. The empty
    // text needs its own test, as its end equals its start, and "inf", "nan" or an overflowing
    // "1e999" fail the finite test. out is written even when the answer is false.
    return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

bool LooksLikeValue(const std::string& s) {
    double d = 0.0;
    return s == "true" || s == "false" || ParseNumber(s, d);
}

// --- call ---------------------------------------------------------------------------------------

Result Call(ConsoleCall& c) {
    // The command word is not in args, so three words are the object, component and operation, and
    // a fourth is the argument.
    if (c.args.size() < 3 || c.args.size() > 4)
        return Result::Fail("expected: call <object path> <Component> <operation> [argument]");
    InputScript script;
    std::vector<InputScriptError> errors;
    // The typed line is parsed as a script of one line, with "1 " put in front to form it. Exactly
    // one command must come out, and it is run directly further down instead of waiting for a
    // frame.
    if (!script.Parse(Concat("1 ", c.text), errors) || script.commands().size() != 1)
        return Result::Fail(errors.empty() ? "this line is not a call" : errors.front().message);
    // What a script can only find out when its frame comes is checked now, so that the console
    // says so instead of the call reporting it as a script's problem.
    const TypeInfo* type = TypeRegistry::Get().Find(c.args[1]);
    std::string error;
    if (!FindTarget(c.world, c.args[0], *type, error)) return Result::Fail(error);
    // Only a bare word that is neither a bool nor a number can mean an object here; quoted text
    // and plain values skip this check.
    if (c.args.size() == 4 && !c.quoted[3] && !LooksLikeValue(c.args[3])) {
        bool takesObject = false, takesString = false;
        // Several operations may share a name and differ in their argument, so all of them are
        // looked at. If one takes a string, the word may be plain text and a missing object is no
        // error; if only an object fits, the path must exist.
        for (const OperationInfo& op : type->operations)
            if (op.name == c.args[2]) {
                takesObject = takesObject || op.arg == ArgKind::Object;
                takesString = takesString || op.arg == ArgKind::String;
            }
        if (takesObject && !takesString && !c.world.FindObject(c.args[3]))
            return Result::Fail(Concat("no object at path \"", c.args[3], "\""));
    }
    // Nothing has been called up to this point, so a refused line has no effect on the world.
    script.commands().front().run(c.world);
    c.console.Reply(Concat("called ", c.args[0], ".", type->name, ".", c.args[2]));
    return Result::Ok();
}

// --- set ----------------------------------------------------------------------------------------

// What a name check may ask: the project's settings, and a cache kept for this console line.
class Checks final : public ValueCheckContext {
public:
    // Held by reference, so the settings must outlive this object.
    explicit Checks(const ProjectSettings& settings) : settings_(settings) {}
    const ProjectSettings& settings() const override { return settings_; }
    // The first request for a key creates an empty pointer for the check to fill. A map keeps its
    // entries in place as it grows, so a returned reference stays valid when other keys are added.
    std::shared_ptr<void>& Cache(const void* key) override { return cache_[key]; }

private:
    const ProjectSettings& settings_;
    std::map<const void*, std::shared_ptr<void>> cache_;
};

// The value a set entry would carry for `text`, checked against the field as level data's
// "value" is (its kind, range, the names of an enumeration, the field's own name check): an
// unquoted bool or number is that value, any other word a text. An object is found by path.
Result ReadValue(World& world, const FieldInfo& field, const std::string& text, bool quoted,
                 Arg& out) {
    // Objects are settled here and never reach ReadSetValue, since a path has to be looked up in
    // the world.
    if (field.setArg == ArgKind::Object) {
        // Quotes make the difference: bare none clears the reference, while "none" in quotes looks
        // for an object of that name.
        if (!quoted && text == "none") {
            out = Arg::ObjectRef(nullptr);
            return Result::Ok();
        }
        SceneObject* o = world.FindObject(text);
        if (!o) return Result::Fail(Concat("no object at path \"", text, "\""));
        out = Arg::ObjectRef(o);
        return Result::Ok();
    }
    Json value = text;
    // The value starts as text and is replaced only if the JSON parser accepts it too. The false
    // argument makes a bad parse return a discarded value instead of throwing. ParseNumber is
    // wider than JSON, so ".5" or "+5" passes the first test but stays a text.
    if (!quoted && LooksLikeValue(text))
        if (Json v = Json::parse(text, nullptr, false); !v.is_discarded()) value = std::move(v);
    Checks checks(world.settings());
    return ReadSetValue(field, JsonTree::FromJson(value).root(), checks, out);
}

Result Set(ConsoleCall& c) {
    if (c.args.size() != 4)
        return Result::Fail("expected: set <object path> <Component> <field> <value>");
    std::string error;
    const TypeInfo* type = FindType(c.args[1], error);
    if (!type) return Result::Fail(error);
    const FieldInfo* field = type->FindField(c.args[2]);
    if (!field) {
        // The lookup finds any field, but only those that can be set are suggested, so that the
        // hint does not lead to the next refusal.
        std::vector<std::string> settable;
        for (const FieldInfo& f : type->fields)
            if (!f.hidden && f.set) settable.push_back(f.name);
        return Result::Fail(Concat("unknown field \"", c.args[2], "\" of ", type->name,
                                   Nearest(c.args[2], settable)));
    }
    // Tested before the missing setter, so a hidden field gets this reason even if it has no
    // setter either.
    if (field->hidden)
        return Result::Fail(Concat("field \"", field->name, "\" of ", type->name,
                                   " is run-time state and cannot be set"));
    if (!field->set)
        return Result::Fail(Concat("field \"", field->name, "\" of ", type->name, " is ",
                                   DescribeType(*field->type),
                                   "; a set writes only a bool, int, float, string, enumeration or "
                                   "object field"));
    Arg value;
    // The value is checked against the field before the target is looked up, so a bad value is
    // reported even when the object is missing too.
    if (Result r = ReadValue(c.world, *field, c.args[3], c.quoted[3], value); !r)
        return Result::Fail(r.message());
    Component* target = FindTarget(c.world, c.args[0], *type, error);
    if (!target) return Result::Fail(error);
    // A list made for this one write and raised at once. Every refusal comes before it, so a
    // failed set leaves the field as it was.
    EventList list;
    list.SetName("Console.set");
    list.AddSetEntry(*target, *field, std::move(value));
    list.Raise();
    // Read back from the component, not repeated from the typed text, so a setter that adjusts the
    // value shows its result.
    c.console.Reply(Concat(c.args[0], ".", type->name, ".", field->name, " = ",
                           ValueText(*field->type, field->address(target))));
    return Result::Ok();
}

// --- trace, watch, unwatch ----------------------------------------------------------------------

Result Trace(ConsoleCall& c) {
    if (c.args.size() != 1 || (c.args[0] != "on" && c.args[0] != "off"))
        return Result::Fail("expected: trace on|off");
    Log::SetTraceEnabled(c.args[0] == "on");
    c.console.Reply(Concat("trace ", c.args[0]));
    return Result::Ok();
}

Result Watch(ConsoleCall& c) {
    // The list shows the text from each watch's last sample; nothing is sampled here.
    if (c.args.empty()) {
        if (c.console.watches().empty()) c.console.Reply("no watches");
        for (const FieldWatch& w : c.console.watches())
            c.console.Reply(Concat(w.name(), " = ", w.text()));
        return Result::Ok();
    }
    if (c.args.size() != 1) return Result::Fail("expected: watch <Object.Component.field>");
    // A name that is already watched also returns success, so repeating the command samples it
    // again and reports its value.
    if (Result added = c.console.AddWatch(c.args[0]); !added) return added;
    // AddWatch does not say which entry it kept, and for a repeated name that need not be the last
    // one, so it is looked up by name.
    FieldWatch& w = *std::find_if(c.console.watches().begin(), c.console.watches().end(),
                                  [&](const FieldWatch& each) { return each.name() == c.args[0]; });
    // Sampled at once, so that the reply below has a value to show.
    w.Sample(c.world);
    c.console.Reply(Concat("watching ", w.name(), " = ", w.text()));
    return Result::Ok();
}

Result Unwatch(ConsoleCall& c) {
    if (c.args.size() != 1) return Result::Fail("expected: unwatch <Object.Component.field>|all");
    // Taken before the names are searched, so the word all always means the whole list.
    if (c.args[0] == "all") {
        c.console.RemoveAllWatches();
        c.console.Reply("no watches");
        return Result::Ok();
    }
    if (!c.console.RemoveWatch(c.args[0]))
        return Result::Fail(Concat("no watch \"", c.args[0], "\""));
    c.console.Reply(Concat("stopped watching ", c.args[0]));
    return Result::Ok();
}

// --- load, reload, help, clear
// --------------------------------------------------------------------------

Result Load(ConsoleCall& c) {
    if (c.args.size() != 1) return Result::Fail("expected: load <scene>");
    SceneManager& scenes = SceneManager::Of(c.world);
    // A negative index means the build order has no such scene. This is tested before LoadScene,
    // so that the console can answer with names that do exist.
    if (scenes.BuildIndexOf(c.args[0]) < 0) {
        std::vector<std::string> names;
        std::string list;
        for (const BuildScene& s : scenes.project().scenes) {
            names.push_back(s.name);
            list += (list.empty() ? "" : ", ") + s.name;
        }
        const std::string near = TypeRegistry::Nearest(c.args[0], names);
        // A close name is suggested alone; only when nothing is near are all the scenes listed.
        return Result::Fail(Concat(
            "no scene \"", c.args[0], "\" in the build order",
            near.empty() ? Concat(" (", list, ")") : Concat("; did you mean \"", near, "\"?")));
    }
    scenes.LoadScene(c.args[0]);
    c.console.Reply(Concat("loading ", c.args[0]));
    return Result::Ok();
}

// As F5: the loaded scenes read again from their files; a refused reload keeps them and logs why.
Result Reload(ConsoleCall& c) {
    if (!c.args.empty()) return Result::Fail("expected: reload");
    // The call's result says only whether the reload was accepted; the reasons for a refusal are
    // in the log, so the message points there.
    if (!SceneManager::Of(c.world).Reload())
        return Result::Fail("reload refused; the log says why and the running scene is kept");
    c.console.Reply("reloading the loaded scenes from their files");
    return Result::Ok();
}

Result Help(ConsoleCall& c) {
    if (c.args.size() > 1) return Result::Fail("expected: help [command]");
    // With a name given, at most one line is printed, as registration asserts that names are
    // unique.
    for (const ConsoleCommand* command : Console::Commands())
        if (c.args.empty() || command->name == c.args[0])
            c.console.Reply(Concat(command->usage, "    ", command->summary));
    // An unknown name matched nothing in the loop, so this failure is the only answer.
    if (!c.args.empty() && !Console::FindCommand(c.args[0]))
        return Result::Fail(Concat("unknown command \"", c.args[0], "\""));
    if (c.args.empty())
        c.console.Reply(
            "Tab completes, Up and Down go through the history, PageUp and PageDown "
            "scroll, Escape closes");
    return Result::Ok();
}

Result ClearLines(ConsoleCall& c) {
    if (!c.args.empty()) return Result::Fail("expected: clear");
    // Submit has already added the echo of this line, so that goes as well, and a success adds no
    // line after it.
    c.console.Clear();
    return Result::Ok();
}

}  // namespace

// The first text is the name, the second the usage shown by help, the third its summary. The kinds
// after the function drive Tab, one for each word, and their order must fit the positions
// Candidates reads. Text offers nothing, so the argument of a call is not completed.
WAYMARK_CONSOLE_COMMAND("call", "call <object path> <Component> <operation> [argument]",
                        "call an operation, as an event list or an input script does", &Call,
                        W::ObjectPath, W::Component, W::Operation, W::Text);
// Value depends on the three words before it: the field in word 3 is looked up on the component in
// word 2 to learn what it accepts.
WAYMARK_CONSOLE_COMMAND("set", "set <object path> <Component> <field> <value>",
                        "set a designer field, as an event list's set entry does", &Set,
                        W::ObjectPath, W::Component, W::Field, W::Value);
WAYMARK_CONSOLE_COMMAND("trace", "trace on|off",
                        "log every event list raised and every operation called", &Trace, W::OnOff);
// The word is optional to the command, but its kind is still declared, or Tab would offer nothing
// for it.
WAYMARK_CONSOLE_COMMAND("watch", "watch [Object.Component.field]",
                        "show a value in the corner while it changes (no word: list them)", &Watch,
                        W::WatchPath);
// Watched offers all and the names being watched now, which are the words Unwatch accepts.
WAYMARK_CONSOLE_COMMAND("unwatch", "unwatch <Object.Component.field>|all", "stop watching",
                        &Unwatch, W::Watched);
WAYMARK_CONSOLE_COMMAND("load", "load <scene>", "load a scene of the build order", &Load, W::Scene);
// No kinds are declared, so Tab offers nothing after the command's own name.
WAYMARK_CONSOLE_COMMAND("reload", "reload", "read the loaded scenes again from their files",
                        &Reload);
WAYMARK_CONSOLE_COMMAND("help", "help [command]", "list the commands", &Help, W::Command);
WAYMARK_CONSOLE_COMMAND("clear", "clear", "clear the console's lines", &ClearLines);

}  // namespace waymark
