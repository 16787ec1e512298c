/*
 * Looks up a state machine's parameters and states by name, and loads such a machine from a JSON
 * file. A load goes from LoadStateMachine to Reader::Read, which reads parameters and states
 * before the transitions, because a transition holds the indices of both. Problems gather in one
 * LevelReport, so a single load can report several, and a machine comes back only when that report
 * is ok. The structs ending in File give the JSON its shape: their registered fields drive the
 * reading of each element and the generated schema. Rules that tie names together, or depend on a
 * parameter's type, are checked by the Reader itself.
 */
#include "waymark/anim/AnimStateMachine.h"

#include <cmath>

#include "waymark/anim/ModelAsset.h"
#include "waymark/core/Log.h"
#include "waymark/level/AssetKinds.h"
#include "waymark/level/AssetStore.h"
#include "waymark/level/DataAsset.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

const char* ParamTypeName(ParamType type) {
    switch (type) {
        case ParamType::Bool:
            return "bool";
        case ParamType::Trigger:
            return "trigger";
        case ParamType::Float:
            return "float";
    }
    // Reached only by a value outside the three enumerators, such as the kNoType marker further
    // down.
    return "?";
}

namespace {

// Serves both name maps, whose values are positions in the matching vector. An unknown name gives
// -1, which callers test with < 0.
int32_t Lookup(const auto& index, std::string_view name) {
    auto it = index.find(name);
    return it == index.end() ? -1 : it->second;
}

}  // namespace

// The index stored is the vector's size before the push, which is the slot the parameter is about
// to take: the third one gets 2. A name already present makes emplace fail, and returning before
// the push keeps map and vector in step.
bool AnimStateMachine::AddParameter(AnimParameter parameter) {
    if (!parameterIndex_.emplace(parameter.name, static_cast<int32_t>(parameters_.size())).second)
        return false;
    parameters_.push_back(std::move(parameter));
    return true;
}

// Follows the same rule as AddParameter. States are appended here, so an index handed out earlier
// keeps naming the same state.
bool AnimStateMachine::AddState(AnimStateDef state) {
    if (!stateIndex_.emplace(state.name, static_cast<int32_t>(states_.size())).second) return false;
    states_.push_back(std::move(state));
    return true;
}

int32_t AnimStateMachine::FindParameter(std::string_view name) const {
    return Lookup(parameterIndex_, name);
}

int32_t AnimStateMachine::FindState(std::string_view name) const {
    return Lookup(stateIndex_, name);
}

// Keeps the order in which the parameters were added; the result is empty when none has the type.
std::vector<std::string> AnimStateMachine::ParameterNames(ParamType type) const {
    std::vector<std::string> out;
    for (const auto& p : parameters_)
        if (p.type == type) out.push_back(p.name);
    return out;
}

// These are the words ParamTypeName returns. The numbers are written by hand, so they must follow
// the enumerators' values if those change.
WAYMARK_ENUM_NAMES(ParamType, {"bool", 0}, {"trigger", 1}, {"float", 2})

namespace {

// The file as written. The registry reads each value (kinds, ranges, unknown keys with the
// nearest name); the reader then ties names together: states and parameters named once,
// transitions and conditions naming ones that exist, each condition of its parameter's form.
struct ParameterFile {
    std::string name;
    ParamType type = ParamType::Bool;  // the reader starts it at kNoType: a type must be given
};

// A parameter's "default" is a bool or a number by its type: read as one of these.
struct ParameterDefault {
    bool flag = false;
    float number = 0.f;
};

struct ConditionFile {
    std::string parameter;
    // The defaults of these three fields look the same as given values, so Reader::Condition asks
    // the JSON which keys are there and takes only the values from here.
    bool is = true;
    float greater = 0.f;
    float less = 0.f;
};

struct TransitionFile {
    std::string from;
    std::string to;
    std::vector<ConditionFile> when;
    // Negative by default, so a transition that gives no exit time must have a "when" key, or
    // Reader::Transitions reports it.
    float exitTime = -1.f;
    float duration = 0.f;
};

// Read fills only model and defaultState of this struct. The three lists are registered for the
// schema, but are on kLists and get read one element at a time.
struct StateMachineFile {
    ModelAsset* model = nullptr;
    std::vector<ParameterFile> parameters;
    std::vector<AnimStateDef> states;
    std::string defaultState;
    std::vector<TransitionFile> transitions;
};

WAYMARK_STRUCT(ParameterFile, "AnimStateMachine.parameter") {
    type.Field<&ParameterFile::name>("name").NonEmpty().Doc("The parameter's name.");
    type.Field<&ParameterFile::type>("type").Doc("bool, trigger or float.");
}

WAYMARK_STRUCT(ParameterDefault, "AnimStateMachine.default") {
    type.Field<&ParameterDefault::flag>("bool").Doc(
        "A bool or trigger parameter's value at start.");
    type.Field<&ParameterDefault::number>("float").Doc("A float parameter's value at start.");
}

WAYMARK_STRUCT(ConditionFile, "AnimStateMachine.condition") {
    type.Field<&ConditionFile::parameter>("parameter")
        .NonEmpty()
        .Doc("The parameter tested; a trigger holds when set.");
    type.Field<&ConditionFile::is>("is").Doc("For a bool parameter: the value that holds.");
    type.Field<&ConditionFile::greater>("greater").Doc(
        "For a float parameter: holds above this value.");
    type.Field<&ConditionFile::less>("less").Doc("For a float parameter: holds below this value.");
}

WAYMARK_STRUCT(AnimStateDef, "AnimStateMachine.state") {
    type.Field<&AnimStateDef::name>("name").NonEmpty().Doc("The state's name.");
    type.Field<&AnimStateDef::clip>("clip").NonEmpty().Doc(
        "The clip of the model it plays; by default the state's name.");
    type.Field<&AnimStateDef::speed>("speed").Doc("Playback speed of the clip.");
    type.Field<&AnimStateDef::loop>("loop").Doc(
        "Whether the clip repeats; false holds its last pose.");
}

WAYMARK_STRUCT(TransitionFile, "AnimStateMachine.transition") {
    type.Field<&TransitionFile::from>("from").NonEmpty().Doc(
        "The state it leaves, or any for every state.");
    type.Field<&TransitionFile::to>("to").NonEmpty().Doc("The state it enters.");
    type.Field<&TransitionFile::when>("when").Doc("Conditions that must all hold.");
    type.Field<&TransitionFile::exitTime>("exitTime")
        .Doc("The fraction of the source state's clip that must have played; negative for none.");
    type.Field<&TransitionFile::duration>("duration")
        .Min(0)
        .Doc("Seconds over which the two states' poses blend.");
}

WAYMARK_STRUCT(StateMachineFile, "AnimStateMachine") {
    type.File("animation state machine files, `*.animparams.json`");
    type.Field<&StateMachineFile::model>("model").Doc(
        "The model the states' clips come from; when given, clip names are checked at load.");
    type.Field<&StateMachineFile::parameters>("parameters")
        .Doc("Named bool, trigger and float parameters that drive the transitions.");
    type.Field<&StateMachineFile::states>("states").NonEmpty().Doc(
        "The states, each playing a clip of the model.");
    type.Field<&StateMachineFile::defaultState>("defaultState")
        .Doc("The state at start; by default the first.");
    type.Field<&StateMachineFile::transitions>("transitions")
        .Doc("Transitions between states; each frame the first that holds is taken.");
}

// Keys that ReadStruct is told to skip at the top level. The lists are walked by the Reader, and
// "$schema" is no field of StateMachineFile.
const std::vector<std::string> kLists{"$schema", "parameters", "states", "transitions"};
// A parameter type no file can give: the type was not read.
constexpr auto kNoType = static_cast<ParamType>(0xFF);

// Gives a suffix ready to append to a message. It is empty when the registry finds no near name,
// so callers need no test of their own.
std::string Nearest(std::string_view name, const std::vector<std::string>& names) {
    const std::string near = TypeRegistry::Nearest(name, names);
    return near.empty() ? "" : Concat("; did you mean \"", near, "\"?");
}

// Reads one file, reporting every problem at its JSON pointer. Lists are read element by
// element, so that one broken state leaves the others to be checked.
class Reader {
public:
    // The reader keeps references to all three, so they must live as long as it does.
    // LoadStateMachine builds it and calls Read in one expression, which would keep even a
    // temporary path alive.
    Reader(AssetStore& store, const std::string& file, LevelReport& report)
        : store_(store), file_(file), report_(report) {}

    // The order of the steps follows the names: a default state can only be looked up once the
    // states are in, and a transition needs states and parameters. Errors do not stop the later
    // steps; they make the result null at the end.
    std::unique_ptr<AnimStateMachine> Read(const JsonNode& doc) {
        auto sm = std::make_unique<AnimStateMachine>();
        StateMachineFile f;
        ReadStruct(doc, f, store_, file_, report_, kLists);
        // The steps below look up keys in the root, so a document that is no object ends here.
        if (!doc.is_object()) return nullptr;
        const ModelAsset* model = f.model;
        Parameters(doc, *sm);
        States(doc, *sm, model);
        // A missing key leaves defaultState at its initial value, and a value that is no string is
        // not looked up. A failed lookup does store -1, but the error then keeps the machine from
        // being returned.
        if (doc.contains("defaultState") && doc["defaultState"].is_string() &&
            (sm->defaultState = sm->FindState(f.defaultState)) < 0)
            Error("/defaultState", UnknownState(*sm, f.defaultState));
        Transitions(doc, *sm);
        return report_.ok() ? std::move(sm) : nullptr;
    }

private:
    void Error(std::string ptr, std::string msg) {
        report_.Add(file_, std::move(ptr), std::move(msg));
    }

    // The elements of a list the file gives, or nothing (after a problem when it is no list).
    std::span<const JsonNode> List(const JsonNode& doc, const char* key) {
        const JsonNode* v = doc.find(key);
        if (!v) return {};
        if (!v->is_array())
            Error(Concat("/", key),
                  Concat("expected a list (an array), got ", DescribeJsonValue(*v)));
        return v->array();
    }

    // Reads one list element through its registered fields, placing problems under ptr. Keys in
    // skip are left for the caller to read.
    template <class S>
    bool Element(const JsonNode& e, S& out, const std::string& ptr,
                 const std::vector<std::string>& skip = {}) {
        return ReadStruct(e, out, store_, file_, report_, skip, ptr);
    }

    // A name the element must give (a given empty one is the registry's to report).
    bool Named(const JsonNode& e, const char* key, const std::string& ptr) {
        if (e.contains(key)) return e[key].is_string() && !e[key].str().empty();
        Error(Concat(ptr, "/", key), Concat("missing key \"", key, "\": expected a name"));
        return false;
    }

    void Parameters(const JsonNode& doc, AnimStateMachine& sm) {
        const auto list = List(doc, "parameters");
        // Field 0 is "bool" and field 1 is "float", in the order WAYMARK_STRUCT registers them
        // above. The index chosen below depends on that order.
        const FieldInfo* defaults = StructOf<ParameterDefault>().fields.data();
        for (size_t i = 0; i < list.size(); ++i) {
            const JsonNode& e = list[i];
            const std::string ptr = Concat("/parameters/", i);
            ParameterFile p;
            // A parameter whose name and type are sound counts even when another of its keys
            // is not, so that conditions naming it are checked rather than reported unknown.
            p.type = kNoType;
            // "default" is skipped because its form depends on the type, which is known only after
            // this call. The result is ignored on purpose: the name and the type are tested one by
            // one below.
            Element(e, p, ptr, {"default"});
            if (!Named(e, "name", ptr) || p.name.empty()) continue;
            // Still kNoType means no type was stored. Only a missing key is reported here; a key
            // with a bad value is for ReadStruct to report.
            if (p.type == kNoType) {
                if (!e.contains("type"))
                    Error(ptr + "/type", "missing key \"type\": expected bool, trigger or float");
                continue;
            }
            if (sm.FindParameter(p.name) >= 0) {
                Error(ptr + "/name", Concat("parameter \"", p.name, "\" is listed twice"));
                continue;
            }
            AnimParameter param;
            param.name = p.name;
            param.type = p.type;
            if (const JsonNode* d = e.find("default")) {
                ParameterDefault value;
                // A trigger shares the "bool" form with a bool parameter, so only a float picks
                // field 1.
                const FieldInfo& field = defaults[p.type == ParamType::Float ? 1 : 0];
                if (!ReadFieldValue(field, *d, &value, store_, file_, ptr + "/default", report_))
                    continue;
                // Each kind of default ends up as one float: 2.5 stays 2.5, true becomes 1 and
                // false becomes 0.
                param.defaultValue = p.type == ParamType::Float ? value.number
                                     : value.flag               ? 1.f
                                                                : 0.f;
            }
            sm.AddParameter(std::move(param));
        }
    }

    void States(const JsonNode& doc, AnimStateMachine& sm, const ModelAsset* model) {
        // The key is on kLists, so the rule that states may not be empty is applied here. A value
        // that is no list passes this test and is reported by List instead, which gives one
        // message and not two.
        const JsonNode* given = doc.find("states");
        if (!given || (given->is_array() && given->size() == 0))
            Error("/states", "expected at least one state");
        const auto list = List(doc, "states");
        for (size_t i = 0; i < list.size(); ++i) {
            const JsonNode& e = list[i];
            const std::string ptr = Concat("/states/", i);
            AnimStateDef st;
            Element(e, st, ptr);  // a state with a sound name counts, as a parameter does
            if (!Named(e, "name", ptr) || st.name.empty()) continue;
            if (sm.FindState(st.name) >= 0) {
                Error(ptr + "/name", Concat("state \"", st.name, "\" is listed twice"));
                continue;
            }
            // Filled in before the clip check, so that a default is checked like a given name: a
            // state "run" without a clip needs a clip "run" in the model.
            if (!e.contains("clip")) st.clip = st.name;
            // Without a model there is nothing to check names against. A state whose clip is
            // missing is still added below, so that transitions naming it do not bring a second
            // error.
            if (model && !model->FindClip(st.clip)) {
                std::vector<std::string> names;
                for (const auto& c : model->clips)
                    names.push_back(c->name());
                Error(ptr + "/clip", Concat("model \"", model->path(), "\" has no clip \"", st.clip,
                                            "\"", Nearest(st.clip, names)));
            }
            sm.AddState(std::move(st));
        }
    }

    // Serves the default state and both ends of a transition. The hint is drawn from the states
    // that States accepted, so it must run after States.
    std::string UnknownState(const AnimStateMachine& sm, const std::string& name) {
        std::vector<std::string> names;
        for (const auto& s : sm.states())
            names.push_back(s.name);
        return Concat("no state \"", name, "\"", Nearest(name, names));
    }

    // Appends transitions in file order, which carries meaning: the first one that holds is taken.
    void Transitions(const JsonNode& doc, AnimStateMachine& sm) {
        const auto list = List(doc, "transitions");
        for (size_t i = 0; i < list.size(); ++i) {
            const JsonNode& e = list[i];
            const std::string ptr = Concat("/transitions/", i);
            TransitionFile t;
            // A transition that cannot be read whole is left out altogether. Nothing refers to a
            // transition by name, so this causes no further errors.
            if (!Element(e, t, ptr) || !Named(e, "from", ptr) || !Named(e, "to", ptr)) continue;
            AnimTransition tr;
            // "any" is not looked up, so from keeps its initial value. A state that is itself
            // called "any" therefore cannot be singled out as a source.
            if (t.from != "any" && (tr.from = sm.FindState(t.from)) < 0)
                Error(ptr + "/from", UnknownState(sm, t.from));
            // "any" has no special meaning as a target. A failed lookup leaves -1 in a transition
            // that is still appended, but the error stops the machine from being returned.
            if ((tr.to = sm.FindState(t.to)) < 0) Error(ptr + "/to", UnknownState(sm, t.to));
            tr.exitTime = t.exitTime;
            tr.duration = t.duration;
            // The JSON array and t.when have the same order, so k picks the same condition in
            // both: one tells which keys were given, the other holds their values.
            for (size_t k = 0; k < t.when.size(); ++k)
                Condition(e["when"][k], t.when[k], Concat(ptr, "/when/", k), sm, tr);
            if (!e.contains("when") && tr.exitTime < 0.f)
                Error(ptr, "a transition needs a condition (\"when\") or an exit time");
            sm.transitions.push_back(std::move(tr));
        }
    }

    // Which keys a condition may carry depends on the type of the parameter it names, so the
    // parameter is found first. A condition that breaks a rule is reported and not added to tr.
    void Condition(const JsonNode& c, const ConditionFile& f, const std::string& ptr,
                   const AnimStateMachine& sm, AnimTransition& tr) {
        if (!Named(c, "parameter", ptr)) return;
        AnimCondition cond;
        cond.parameter = sm.FindParameter(f.parameter);
        if (cond.parameter < 0) {
            std::vector<std::string> names;
            for (const auto& p : sm.parameters())
                names.push_back(p.name);
            return Error(ptr + "/parameter",
                         Concat("no parameter \"", f.parameter, "\"", Nearest(f.parameter, names)));
        }
        const std::string& name = f.parameter;
        switch (sm.parameters()[static_cast<size_t>(cond.parameter)].type) {
            case ParamType::Bool:
                if (!c.contains("is") || c.contains("greater") || c.contains("less"))
                    return Error(
                        ptr, Concat("bool parameter \"", name, "\" needs \"is\": true or false"));
                cond.boolValue = f.is;
                break;
            case ParamType::Trigger:
                // "parameter" is known to be present by now, so a size of 1 means there is no
                // other key.
                if (c.size() != 1)
                    return Error(ptr, Concat("trigger parameter \"", name, "\" takes no value"));
                break;
            case ParamType::Float:
                // The two being equal means both or neither is given, and each is refused. A range
                // such as 1 to 3 takes two conditions on the same parameter, since all conditions
                // must hold.
                if (c.contains("greater") == c.contains("less") || c.contains("is"))
                    return Error(ptr, Concat("float parameter \"", name,
                                             "\" needs one of \"greater\" or \"less\""));
                cond.greater = c.contains("greater");
                // With "less": 0.5 alone, greater is false and the threshold is 0.5.
                cond.threshold = cond.greater ? f.greater : f.less;
                break;
        }
        tr.conditions.push_back(cond);
    }

    AssetStore& store_;
    const std::string& file_;
    LevelReport& report_;
};

// Reader works on a JsonTree, so the document is converted first, and the tree stays alive until
// Read is done.
std::unique_ptr<Asset> LoadStateMachine(const nlohmann::json& doc, AssetLoadContext& ctx) {
    AssetStore* store = AssetStoreOf(ctx);
    if (!store) {
        ctx.Error("", "state machines can only be loaded through the level asset store");
        return nullptr;
    }
    const JsonTree tree = JsonTree::FromJson(doc);
    LevelReport report;
    auto sm = Reader(*store, ctx.path(), report).Read(tree.root());
    // Done before returning, so that the problems reach ctx when sm is null too.
    ForwardProblems(report, ctx);
    return sm;
}

// Starts from the schema generated from the registered structs and adds what the Reader handles by
// hand: the "default" key, which is no field of ParameterFile, and the required keys. The
// definition names must match those given to WAYMARK_STRUCT; the [] of nlohmann::json creates a
// missing key, so a misspelt name would add a stray definition without an error.
nlohmann::json StateMachineSchema() {
    nlohmann::json s = FileSchemaOf<StateMachineFile>("Waymark animation state machine files");
    s["definitions"]["struct.AnimStateMachine.parameter"]["properties"]["default"] = {
        {"type", {"boolean", "number"}},
        {"description",
         "The value at start: false or true for a bool or trigger, a number for "
         "a float (default false or 0)."}};
    s["definitions"]["struct.AnimStateMachine.parameter"]["required"] = {"name", "type"};
    s["definitions"]["struct.AnimStateMachine.state"]["required"] = {"name"};
    s["definitions"]["struct.AnimStateMachine.transition"]["required"] = {"from", "to"};
    s["definitions"]["struct.AnimStateMachine.condition"]["required"] = {"parameter"};
    s["required"] = {"states"};
    return s;
}

}  // namespace

WAYMARK_ASSET_KIND("animation states", {".animparams.json"}, &LoadStateMachine, nullptr,
                   &StateMachineSchema);

}  // namespace waymark
