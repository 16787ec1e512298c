#include "waymark/anim/AnimStateMachine.h"

#include <cmath>

#include "waymark/anim/ModelAsset.h"
#include "waymark/core/Log.h"
#include "waymark/level/AssetKinds.h"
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
    return "?";
}

namespace {

int32_t Lookup(const auto& index, std::string_view name) {
    auto it = index.find(name);
    return it == index.end() ? -1 : it->second;
}

}  // namespace

bool AnimStateMachine::AddParameter(AnimParameter parameter) {
    if (!parameterIndex_.emplace(parameter.name, static_cast<int32_t>(parameters_.size())).second)
        return false;
    parameters_.push_back(std::move(parameter));
    return true;
}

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

std::vector<std::string> AnimStateMachine::ParameterNames(ParamType type) const {
    std::vector<std::string> out;
    for (const auto& p : parameters_)
        if (p.type == type) out.push_back(p.name);
    return out;
}

namespace {

// Reads one file, reporting every problem at its JSON pointer.
class Reader {
public:
    explicit Reader(AssetLoadContext& ctx) : ctx_(ctx) {}

    std::unique_ptr<AnimStateMachine> Read(const nlohmann::json& doc) {
        auto sm = std::make_unique<AnimStateMachine>();
        if (!doc.is_object()) {
            ctx_.Error("",
                       "expected an object with \"parameters\", \"states\" and \"transitions\"");
            return nullptr;
        }
        Keys(doc, "", {"parameters", "states", "transitions", "defaultState", "model"});
        const ModelAsset* model = nullptr;
        if (doc.contains("model")) {
            if (!doc["model"].is_string())
                Error("/model", "expected the path of a model file");
            else
                model = dynamic_cast<const ModelAsset*>(
                    ctx_.Load("model", doc["model"].get<std::string>()));
        }
        Parameters(doc, *sm);
        States(doc, *sm, model);
        if (doc.contains("defaultState")) {
            const auto& d = doc["defaultState"];
            if (!d.is_string())
                Error("/defaultState", "expected a state name");
            else if ((sm->defaultState = sm->FindState(d.get<std::string>())) < 0)
                Error("/defaultState", UnknownState(*sm, d.get<std::string>()));
        }
        Transitions(doc, *sm);
        return ok_ ? std::move(sm) : nullptr;
    }

private:
    void Error(std::string ptr, std::string msg) {
        ok_ = false;
        ctx_.Error(std::move(ptr), std::move(msg));
    }

    void Keys(const nlohmann::json& o, const std::string& ptr, std::vector<std::string> known) {
        for (const auto& [k, v] : o.items())
            if (std::find(known.begin(), known.end(), k) == known.end()) {
                const std::string near = TypeRegistry::Nearest(k, known);
                Error(Concat(ptr, "/", k),
                      Concat("unknown key \"", k, "\"",
                             near.empty() ? "" : Concat("; did you mean \"", near, "\"?")));
            }
    }

    const nlohmann::json* List(const nlohmann::json& doc, const char* key) {
        if (!doc.contains(key)) return nullptr;
        if (!doc[key].is_array()) {
            Error(Concat("/", key), "expected a list");
            return nullptr;
        }
        return &doc[key];
    }

    bool Name(const nlohmann::json& o, const char* key, const std::string& ptr, std::string& out) {
        if (!o.contains(key) || !o[key].is_string() || o[key].get<std::string>().empty()) {
            Error(Concat(ptr, "/", key), "expected a name");
            return false;
        }
        out = o[key].get<std::string>();
        return true;
    }

    bool Number(const nlohmann::json& o, const char* key, const std::string& ptr, float& out) {
        if (!o.contains(key)) return true;
        if (!o[key].is_number() || !std::isfinite(o[key].get<double>())) {
            Error(Concat(ptr, "/", key), "expected a number");
            return false;
        }
        out = o[key].get<float>();
        return true;
    }

    void Parameters(const nlohmann::json& doc, AnimStateMachine& sm) {
        const auto* list = List(doc, "parameters");
        if (!list) return;
        for (size_t i = 0; i < list->size(); ++i) {
            const auto& p = (*list)[i];
            const std::string ptr = Concat("/parameters/", i);
            if (!p.is_object()) {
                Error(ptr, "expected an object with \"name\" and \"type\"");
                continue;
            }
            Keys(p, ptr, {"name", "type", "default"});
            AnimParameter param;
            if (!Name(p, "name", ptr, param.name)) continue;
            if (sm.FindParameter(param.name) >= 0) {
                Error(ptr + "/name", Concat("parameter \"", param.name, "\" is listed twice"));
                continue;
            }
            const std::string type =
                p.contains("type") && p["type"].is_string() ? p["type"].get<std::string>() : "";
            if (type == "bool")
                param.type = ParamType::Bool;
            else if (type == "trigger")
                param.type = ParamType::Trigger;
            else if (type == "float")
                param.type = ParamType::Float;
            else {
                Error(ptr + "/type", "expected \"bool\", \"trigger\" or \"float\"");
                continue;
            }
            if (p.contains("default")) {
                const auto& d = p["default"];
                if (param.type == ParamType::Float && d.is_number())
                    param.defaultValue = d.get<float>();
                else if (param.type != ParamType::Float && d.is_boolean())
                    param.defaultValue = d.get<bool>() ? 1.f : 0.f;
                else
                    Error(
                        ptr + "/default",
                        Concat("expected a ", param.type == ParamType::Float ? "number" : "bool"));
            }
            sm.AddParameter(std::move(param));
        }
    }

    void States(const nlohmann::json& doc, AnimStateMachine& sm, const ModelAsset* model) {
        const auto* list = List(doc, "states");
        if (!list || list->empty()) {
            if (!doc.contains("states") || (list && list->empty()))
                Error("/states", "expected at least one state");
            return;
        }
        for (size_t i = 0; i < list->size(); ++i) {
            const auto& s = (*list)[i];
            const std::string ptr = Concat("/states/", i);
            if (!s.is_object()) {
                Error(ptr, "expected an object with \"name\" and \"clip\"");
                continue;
            }
            Keys(s, ptr, {"name", "clip", "speed", "loop"});
            AnimStateDef st;
            if (!Name(s, "name", ptr, st.name)) continue;
            if (sm.FindState(st.name) >= 0) {
                Error(ptr + "/name", Concat("state \"", st.name, "\" is listed twice"));
                continue;
            }
            st.clip = st.name;
            if (s.contains("clip") && !Name(s, "clip", ptr, st.clip)) continue;
            Number(s, "speed", ptr, st.speed);
            if (s.contains("loop")) {
                if (!s["loop"].is_boolean())
                    Error(ptr + "/loop", "expected true or false");
                else
                    st.loop = s["loop"].get<bool>();
            }
            if (model && !model->FindClip(st.clip)) {
                std::vector<std::string> names;
                for (const auto& c : model->clips)
                    names.push_back(c->name());
                const std::string near = TypeRegistry::Nearest(st.clip, names);
                Error(ptr + "/clip",
                      Concat("model \"", model->path(), "\" has no clip \"", st.clip, "\"",
                             near.empty() ? "" : Concat("; did you mean \"", near, "\"?")));
            }
            sm.AddState(std::move(st));
        }
    }

    std::string UnknownState(const AnimStateMachine& sm, const std::string& name) {
        std::vector<std::string> names;
        for (const auto& s : sm.states())
            names.push_back(s.name);
        const std::string near = TypeRegistry::Nearest(name, names);
        return Concat("no state \"", name, "\"",
                      near.empty() ? "" : Concat("; did you mean \"", near, "\"?"));
    }

    void Transitions(const nlohmann::json& doc, AnimStateMachine& sm) {
        const auto* list = List(doc, "transitions");
        if (!list) return;
        for (size_t i = 0; i < list->size(); ++i) {
            const auto& t = (*list)[i];
            const std::string ptr = Concat("/transitions/", i);
            if (!t.is_object()) {
                Error(ptr, "expected an object with \"from\" and \"to\"");
                continue;
            }
            Keys(t, ptr, {"from", "to", "when", "exitTime", "duration"});
            AnimTransition tr;
            std::string from, to;
            if (!Name(t, "from", ptr, from) || !Name(t, "to", ptr, to)) continue;
            if (from != "any" && (tr.from = sm.FindState(from)) < 0)
                Error(ptr + "/from", UnknownState(sm, from));
            if ((tr.to = sm.FindState(to)) < 0) Error(ptr + "/to", UnknownState(sm, to));
            Number(t, "exitTime", ptr, tr.exitTime);
            Number(t, "duration", ptr, tr.duration);
            if (tr.duration < 0.f) Error(ptr + "/duration", "expected a duration of 0 or more");
            if (t.contains("when")) {
                if (!t["when"].is_array()) {
                    Error(ptr + "/when", "expected a list of conditions");
                    continue;
                }
                for (size_t k = 0; k < t["when"].size(); ++k)
                    Condition(t["when"][k], Concat(ptr, "/when/", k), sm, tr);
            }
            if (!t.contains("when") && tr.exitTime < 0.f)
                Error(ptr, "a transition needs a condition (\"when\") or an exit time");
            sm.transitions.push_back(std::move(tr));
        }
    }

    void Condition(const nlohmann::json& c, const std::string& ptr, const AnimStateMachine& sm,
                   AnimTransition& tr) {
        if (!c.is_object()) {
            Error(ptr, "expected an object with \"parameter\"");
            return;
        }
        Keys(c, ptr, {"parameter", "is", "greater", "less"});
        std::string name;
        if (!Name(c, "parameter", ptr, name)) return;
        AnimCondition cond;
        cond.parameter = sm.FindParameter(name);
        if (cond.parameter < 0) {
            std::vector<std::string> names;
            for (const auto& p : sm.parameters())
                names.push_back(p.name);
            const std::string near = TypeRegistry::Nearest(name, names);
            Error(ptr + "/parameter",
                  Concat("no parameter \"", name, "\"",
                         near.empty() ? "" : Concat("; did you mean \"", near, "\"?")));
            return;
        }
        switch (sm.parameters()[static_cast<size_t>(cond.parameter)].type) {
            case ParamType::Bool:
                if (!c.contains("is") || !c["is"].is_boolean())
                    return Error(ptr + "/is", Concat("bool parameter \"", name,
                                                     "\" needs \"is\": true or false"));
                cond.boolValue = c["is"].get<bool>();
                break;
            case ParamType::Trigger:
                if (c.size() != 1)
                    return Error(ptr, Concat("trigger parameter \"", name, "\" takes no value"));
                break;
            case ParamType::Float:
                if (c.contains("greater") == c.contains("less"))
                    return Error(ptr, Concat("float parameter \"", name,
                                             "\" needs one of \"greater\" or \"less\""));
                cond.greater = c.contains("greater");
                if (!Number(c, cond.greater ? "greater" : "less", ptr, cond.threshold)) return;
                break;
        }
        tr.conditions.push_back(cond);
    }

    AssetLoadContext& ctx_;
    bool ok_ = true;
};

std::unique_ptr<Asset> LoadStateMachine(const nlohmann::json& doc, AssetLoadContext& ctx) {
    return Reader(ctx).Read(doc);
}

}  // namespace

WAYMARK_ASSET_KIND("animation states", {".animparams.json"}, &LoadStateMachine, nullptr);

}  // namespace waymark
