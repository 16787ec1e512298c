/*
 * Checks JSON values against registered types and turns them into recipes that a ScenePlan stores
 * for a later build. A field goes through Field to Value, which hands this checker to the reader
 * of the value's kind, so that values can nest. Problems go to the report and checking goes on
 * where it can, so success is judged by whether the error count grew. Recipes are gathered locally
 * and then appended to the plan's arrays in one piece, since a run is just a first index and a
 * count. References resolve through the plan's name and id tables, which must be filled
 * beforehand.
 */
#include "ValueChecker.h"

#include "LevelKinds.h"

#include <algorithm>
#include <cstring>

#include "waymark/core/Assert.h"
#include "waymark/core/ProjectSettings.h"
#include "waymark/level/AssetKinds.h"

namespace waymark::loader {

// With no report set, problems are dropped silently; the overload for Path then also skips
// building the pointer text.
void ValueChecker::Error(const std::string& pointer, std::string message) {
    if (report_) report_->Add(plan_.file, pointer, std::move(message));
}

void ValueChecker::Error(const Path& at, std::string message) {
    if (report_) report_->Add(plan_.file, at.Pointer(), std::move(message));
}

// Returns an index into plan_.objects, or a negative number for no object: -1 for null or an empty
// string, which is an error unless allowNone is set, and -2 after a reference that is malformed or
// matches nothing. Callers that need an object test for >= 0.
int ValueChecker::Reference(const JsonNode& v, const Path& ptr, bool allowNone) {
    if (v.is_null()) {
        if (!allowNone) Error(ptr, "expected a reference to an object, got null");
        return -1;
    }
    if (v.is_string()) {
        const std::string_view path = v.str();
        if (path.empty()) {
            if (!allowNone) Error(ptr, "expected a path of object names, got an empty string");
            return -1;
        }
        int found = FindPath(path);
        if (found < 0) {
            std::string near = TypeRegistry::Nearest(path, AllPaths());
            Error(ptr, near.empty() ? Concat("no object at path \"", path, "\" in this ",
                                             plan_.isTemplate ? "template" : "scene")
                                    : Concat("no object at path \"", path, "\" in this ",
                                             plan_.isTemplate ? "template" : "scene",
                                             "; did you mean \"", near, "\"?"));
            return -2;
        }
        return found;
    }
    // The id form must have "id" as its sole key; an object with further keys gets the general
    // message at the end.
    if (v.is_object() && v.size() == 1 && v.contains("id")) {
        const JsonNode& id = v["id"];
        if (!IsIdValue(id)) {
            Error(Path(ptr, "id"), Concat("expected an id (a string or an integer)", Got(id)));
            return -2;
        }
        auto it = plan_.ids.find(IdKey(id));
        if (it == plan_.ids.end()) {
            std::vector<std::string> ids;
            for (const auto& [k, _] : plan_.ids)
                ids.push_back(k);
            std::string near = TypeRegistry::Nearest(IdKey(id), ids);
            Error(Path(ptr, "id"), near.empty() ? Concat("no object with id \"", IdKey(id), "\"")
                                                : Concat("no object with id \"", IdKey(id),
                                                         "\"; did you mean \"", near, "\"?"));
            return -2;
        }
        return it->second;
    }
    Error(ptr, Concat("expected a reference: a path of object names (\"Player/CameraRoot\") "
                      "or {\"id\": ...}",
                      Got(v)));
    return -2;
}

// Resolves a path through byName, whose key is a parent index and a name, with -1 as the parent of
// roots. For "A/B/C" the root lookup is {-1, "A"} and the rest is "B/C"; then come {index of A,
// "B"} and {index of B, "C"}. A path without a slash has an empty rest and yields the first root
// of that name.
int ValueChecker::FindPath(std::string_view path) const {
    size_t slash = path.find('/');
    auto roots = plan_.byName.find({-1, path.substr(0, slash)});
    if (roots == plan_.byName.end()) return -1;
    const std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    // Roots may share a name: the first under which the rest of the path resolves wins.
    for (int r : roots->second) {
        int at = r;
        std::string_view left = rest;
        while (at >= 0 && !left.empty()) {
            size_t s = left.find('/');
            auto it = plan_.byName.find({at, left.substr(0, s)});
            // Below the roots there is no second try: among siblings of one name the first is
            // taken, even if the rest of the path exists only under a later one.
            at = it == plan_.byName.end() ? -1 : it->second.front();
            left = s == std::string_view::npos ? "" : left.substr(s + 1);
        }
        if (at >= 0) return at;
    }
    return -1;
}

std::vector<std::string> ValueChecker::AllPaths() const {
    std::vector<std::string> out;
    auto walk = [&](auto& self, int i, const std::string& prefix) -> void {
        // The paths serve as suggestions in an error message, so the walk may stop early in a huge
        // scene. The test comes before the push, so the list ends at 5001 entries at most.
        if (out.size() > 5000) return;
        const std::string_view name = plan_.objects[static_cast<size_t>(i)].name.view();
        std::string p = prefix.empty() ? std::string(name) : Concat(prefix, "/", name);
        out.push_back(p);
        for (int c : plan_.children[static_cast<size_t>(i)])
            self(self, c, p);
    };
    for (int r : plan_.roots)
        walk(walk, r, "");
    return out;
}

void ValueChecker::VectorError(const JsonNode& v, std::initializer_list<size_t> sizes,
                               const Path& ptr, std::string otherwise) {
    std::string at, message;
    // A problem that VectorRangeProblem can pin down is reported at the place it gives; the
    // caller's general message is used when it finds none.
    if (VectorRangeProblem(v, sizes, ptr, at, message)) return Error(at, std::move(message));
    Error(ptr, std::move(otherwise));
}

// Checks in three steps: the kind's own reading, then the range, then the field's own check. The
// later steps run only if the reading added no error, so they can rely on a value of the right
// form and one mistake is not reported twice.
void ValueChecker::Field(const FieldInfo& field, const JsonNode& v, ValueRecipe* out,
                         const Path& fp) {
    const size_t before = report_ ? report_->errors().size() : 0;
    Value(*field.type, v, out, fp);
    // Success is known only from the error count, so without a report the range and the field's
    // check are skipped.
    if (!report_ || report_->errors().size() != before) return;
    if (field.range.Limits()) Range(field, *field.type, v, fp);
    if (field.check && checks_ && v.is_string())
        if (Result r = field.check(v.str(), *checks_); !r) Error(fp, r.message());
}

void ValueChecker::Range(const FieldInfo& field, const TypeDesc& t, const JsonNode& v,
                         const Path& fp) {
    // A kind without a limit function has nothing to compare with a range, and its values pass.
    if (auto limit = LevelKind(t.kind).limit) limit(field.range, t, v, fp, *this);
}

// Checks the members of a JSON object against a field list, skipping the reserved keys, which are
// the caller's to read. Unknown and hidden fields are reported and passed over, so one run shows
// the mistakes of the whole object.
void ValueChecker::Fields(const std::vector<FieldInfo>& fields, const std::string& owner,
                          const JsonNode& node, std::vector<FieldRecipe>* out, const Path& ptr,
                          const std::vector<std::string>& reserved) {
    for (const auto& [key, v] : node.items()) {
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
        const Path fp(ptr, key);
        const FieldInfo* field = nullptr;
        // The search runs backwards, so where two fields share a name the one registered last is
        // used. SetEntry searches in the same order, and the two must agree.
        for (auto it = fields.rbegin(); it != fields.rend(); ++it)
            if (it->name == key) {
                field = &*it;
                break;
            }
        if (!field) {
            Error(fp, Unknown("field", key, FieldNames(fields), true, Concat(" of ", owner)));
            continue;
        }
        if (field->hidden) {
            Error(fp, Concat("field \"", key, "\" of ", owner,
                             " is run-time state and cannot be set from level data"));
            continue;
        }
        FieldRecipe r;
        r.field = field;
        Field(*field, v, out ? &r.value : nullptr, fp);
        // The recipe is added even if its value was refused, so the report, not the number of
        // recipes, tells whether the object was good.
        if (out) out->push_back(r);
    }
}

void ValueChecker::Value(const TypeDesc& t, const JsonNode& v, ValueRecipe* out, const Path& ptr) {
    LevelKind(t.kind).read(t, v, out, ptr, *this);
}

// Appends finished field recipes to the plan as one run. With 5 fields in the plan and 3 given,
// first is 5 and count is 3, covering indices 5 to 7. Fields of nested values may be appended
// while the outer ones are being checked, so the outer ones must wait in their own list or the run
// would have foreign recipes in it.
void ValueChecker::Keep(const std::vector<FieldRecipe>& fields, ValueRecipe* out) {
    if (!out) return;
    out->run.first = static_cast<uint32_t>(plan_.fields.size());
    out->run.count = static_cast<uint32_t>(fields.size());
    plan_.fields.insert(plan_.fields.end(), fields.begin(), fields.end());
}

// Builds a 32-bit mask from a number or a list. The list [0, 3] sets bits 1 and 8 and gives 9, an
// empty list gives 0, and a layer listed twice counts once because bits are combined with OR.
void ValueChecker::LayerMaskValue(const JsonNode& v, ValueRecipe* out, const Path& ptr) {
    // Layer names are the loader's: the project's, which the world it builds in has too.
    uint32_t bits = 0;
    if (v.is_number_unsigned() && v.get_uint64() <= 0xFFFFFFFFull) {
        bits = static_cast<uint32_t>(v.get_uint64());
    } else if (v.is_array()) {
        for (size_t i = 0; i < v.size(); ++i) {
            int layer = LayerOf(v[i], Path(ptr, i));
            // LayerOf has already reported a layer that is -1; shifting by it would be undefined,
            // so it is left out and the rest of the list is still checked.
            if (layer >= 0) bits |= 1u << layer;
        }
    } else {
        return Error(ptr, Concat("expected a layer mask: a list of layer names or numbers, or "
                                 "an unsigned 32-bit integer",
                                 Got(v)));
    }
    if (out) out->number = bits;
}

// Returns the layer's index, or -1 after reporting an error. Numbers are held to 0 to 31, the bits
// of the mask. Names need settings: without them a name is unknown and the message has no layers
// to suggest.
int ValueChecker::LayerOf(const JsonNode& v, const Path& ptr) {
    if (v.is_number_integer()) {
        int64_t i = v.get_int64();
        if (i >= 0 && i <= 31) return static_cast<int>(i);
        Error(ptr, Concat("expected a layer number from 0 to 31", Got(v)));
        return -1;
    }
    if (v.is_string()) {
        const std::string name(v.str());
        int i = settings_ ? settings_->LayerIndex(name) : -1;
        if (i >= 0) return i;
        std::vector<std::string> names;
        if (settings_)
            for (const auto& n : settings_->layerNames)
                if (!n.empty()) names.push_back(n);
        Error(ptr, Unknown("layer", name, names));
        return -1;
    }
    Error(ptr, Concat("expected a layer name or number", Got(v)));
    return -1;
}

// Entries that are refused leave no recipe, so the run's count may be lower than the length of the
// array. The label keeps the list's place in the document with the run.
void ValueChecker::EventListValue(const JsonNode& v, ValueRecipe* out, const Path& ptr) {
    if (!v.is_array())
        return Error(ptr, Concat("expected an event list (an array of entries)", Got(v)));
    std::vector<EntryRecipe> entries;
    for (size_t i = 0; i < v.size(); ++i)
        Entry(v[i], out ? &entries : nullptr, Path(ptr, i));
    if (out) {
        out->run.label = plan_.text.Intern(ptr.Label());
        out->run.first = static_cast<uint32_t>(plan_.entries.size());
        out->run.count = static_cast<uint32_t>(entries.size());
        plan_.entries.insert(plan_.entries.end(), entries.begin(), entries.end());
    }
}

// Checks one entry in stages: keys, target, component, then the operation with its argument or the
// field to set. A malformed stage ends the check, but a target or component that merely cannot be
// found does not, so mistakes further on are reported in the same pass. A recipe is added only
// when all of it resolved.
void ValueChecker::Entry(const JsonNode& e, std::vector<EntryRecipe>* out, const Path& ptr) {
    if (!e.is_object())
        return Error(
            ptr, Concat("expected an entry {\"target\", \"component\", \"operation\"}", Got(e)));
    bool ok = true;
    for (const auto& [key, _] : e.items())
        if (std::find(kEntryKeys.begin(), kEntryKeys.end(), key) == kEntryKeys.end()) {
            Error(Path(ptr, key), Unknown("key", key, kEntryKeys));
            ok = false;
        }
    // An entry calls an operation ("operation", "argument") or sets a field ("set", "value").
    const bool sets = e.contains("set");
    for (const char* need : {"target", "component", sets ? "value" : "operation"})
        if (!e.contains(need)) {
            Error(ptr, Concat("missing key \"", need, "\""));
            ok = false;
        }
    for (const char* other : {"operation", "argument", "argumentKind", "value"}) {
        // Skips the keys that fit the entry's form: with "set" present that is "value", without it
        // the other three. So "operation" beside "set" is an error, and so is "value" beside
        // "operation".
        if (!e.contains(other) || (sets == (std::string_view(other) == "value"))) continue;
        Error(Path(ptr, other), sets
                                    ? Concat("an entry that sets a field (\"set\") takes no \"",
                                             other, "\"; its value is \"value\"")
                                    : std::string("\"value\" belongs to an entry that sets a field "
                                                  "(\"set\"); an operation takes an \"argument\""));
        ok = false;
    }
    // From here on the required keys are known to exist and can be read without further tests.
    if (!ok) return;
    const JsonNode& tj = e["target"];
    // A target {"persistent": path} names an object outside this plan, so it is kept as text and
    // not looked up; target stays -1 for it.
    const bool kept = tj.is_object() && tj.contains("persistent");
    int target = kept ? -1 : Reference(tj, Path(ptr, "target"), false);
    std::string keptPath;
    if (kept && !KeptPath(tj, Path(ptr, "target"), keptPath)) return;
    const JsonNode& cj = e["component"];
    if (!cj.is_string())
        return Error(Path(ptr, "component"), Concat("expected a component type name", Got(cj)));
    const std::string_view cname = cj.str();
    const TypeInfo* ct = TypeRegistry::Get().Find(cname);
    if (!ct)
        return Error(Path(ptr, "component"),
                     Unknown("component type", cname, PlaceableTypeNames()));
    int component = -1;  // on the target
    if (target >= 0) {
        const PlannedObject& o = plan_.objects[static_cast<size_t>(target)];
        std::vector<std::string> present;
        const auto components = plan_.ComponentsOf(o);
        // Components without a known type are passed over but still counted, so that k remains the
        // index within ComponentsOf. The first component that is of the named type or derived from
        // it is chosen.
        for (size_t k = 0; k < components.size(); ++k)
            if (const TypeInfo* t = components[k].type) {
                present.push_back(t->name);
                if (component < 0 && t->IsA(*ct)) component = static_cast<int>(k);
            }
        // An object flagged with an unknown component gets no second error here; component stays
        // -1 and the entry yields no recipe.
        if (component < 0 && !o.unknownComponent)
            Error(Path(ptr, "component"),
                  Concat("object \"", o.name.view(), "\" has no component ", cname,
                         present.empty() ? std::string(" (it has none)")
                                         : Concat(" (it has ", Join(present), ")")));
    }
    if (sets) return SetEntry(e, out, ptr, *ct, target, component, kept, keptPath);
    const JsonNode& oj = e["operation"];
    if (!oj.is_string())
        return Error(Path(ptr, "operation"), Concat("expected an operation name", Got(oj)));
    const std::string_view oname = oj.str();
    // One operation name may be registered several times with different argument kinds. This is
    // the list of distinct kinds, from which the entry's argument has to pick one.
    std::vector<ArgKind> offered;
    for (const auto& op : ct->operations)
        if (op.name == oname && std::find(offered.begin(), offered.end(), op.arg) == offered.end())
            offered.push_back(op.arg);
    if (offered.empty()) {
        std::vector<std::string> opNames;
        for (const auto& op : ct->operations)
            if (std::find(opNames.begin(), opNames.end(), op.name) == opNames.end())
                opNames.push_back(op.name);
        return Error(Path(ptr, "operation"),
                     Unknown("operation", oname, opNames, true, Concat(" of ", cname)));
    }

    auto offers = [&](ArgKind k) {
        return std::find(offered.begin(), offered.end(), k) != offered.end();
    };
    // A null argument counts as no argument at all.
    const bool hasArg = e.contains("argument") && !e["argument"].is_null();
    const JsonNode none;
    const JsonNode& a = hasArg ? e["argument"] : none;
    // The kind is taken from "argumentKind" if given, and otherwise guessed from the JSON type and
    // the kinds on offer. The integer 3 becomes Int if the operation offers Int, and Float if it
    // offers Float alone. If neither is offered it stays Int, which the test below then rejects
    // with the list of accepted kinds.
    ArgKind want = ArgKind::None;
    if (e.contains("argumentKind")) {
        const JsonNode& kj = e["argumentKind"];
        bool found = false;
        if (kj.is_string()) want = ArgKindByName(kj.str(), found);
        if (!found) {
            std::vector<std::string> names;
            for (ArgKind k : offered)
                names.push_back(ArgKindName(k));
            return Error(Path(ptr, "argumentKind"),
                         Concat("expected one of the argument kinds of ", cname, ".", oname, ": ",
                                Join(names), Got(kj)));
        }
    } else if (!hasArg) {
        want = ArgKind::None;
    } else if (a.is_boolean()) {
        want = ArgKind::Bool;
    } else if (a.is_number_integer()) {
        want = offers(ArgKind::Int) || !offers(ArgKind::Float) ? ArgKind::Int : ArgKind::Float;
    } else if (a.is_number()) {
        // 3.0 is an integer written as a number: it fits an operation that takes an int only.
        int32_t i = 0;
        want = offers(ArgKind::Int) && !offers(ArgKind::Float) && ReadInt32(a, i) ? ArgKind::Int
                                                                                  : ArgKind::Float;
    } else if (a.is_string()) {
        want = ArgKind::String;
        // A string can also name an object or an asset. String wins when offered; otherwise the
        // first offered kind in this order does, so an operation taking both a Material and a
        // SoundClip needs "argumentKind" to get the clip.
        if (!offers(ArgKind::String)) {
            for (ArgKind k :
                 {ArgKind::Object, ArgKind::Material, ArgKind::SoundClip, ArgKind::AnimationClip})
                if (offers(k)) {
                    want = k;
                    break;
                }
        }
    } else if (a.is_object()) {
        want = ArgKind::Object;
    }
    if (!offers(want)) {
        std::vector<std::string> phrases;
        for (ArgKind k : offered)
            phrases.push_back(ArgKindPhrase(k));
        return Error(hasArg ? Path(ptr, "argument").Pointer() : ptr.Pointer(),
                     Concat("operation ", cname, ".", oname, " takes ", Join(phrases, " or "),
                            "; got ", hasArg ? DescribeJsonValue(a) : std::string("no argument")));
    }
    EntryRecipe r;
    // The argument is checked before it matters whether the target was found, so that its errors
    // are reported either way.
    if (!ArgumentValue(want, a, Path(ptr, "argument"), r.arg)) return;
    if (kept) {
        if (facts_) facts_->calls.push_back({plan_.file, ptr, keptPath, ct});
        // For a kept target, component is an index into plan_.kept, not into an object's
        // components, so it must be read before the push: with 2 kept items already there, it is
        // 2.
        r.component = static_cast<int32_t>(plan_.kept.size());
        plan_.kept.push_back({ct, plan_.text.Intern(keptPath)});
        r.operation = ct->FindOperation(oname, want);
    } else if (target >= 0 && component >= 0) {
        r.target = target;
        r.component = component;
        const TypeInfo& on =
            *plan_
                 .ComponentsOf(
                     plan_.objects[static_cast<size_t>(target)])[static_cast<size_t>(component)]
                 .type;
        // The actual component may be of a type derived from the named one, so its own operation
        // is looked up first and the named type's is the fallback.
        r.operation = on.FindOperation(oname, want);
        if (!r.operation) r.operation = ct->FindOperation(oname, want);
    } else {
        return;
    }
    if (out) out->push_back(r);
}

// Finishes an entry that sets a field, after Entry has checked its keys, target and component. The
// value passes through Field, so it meets the same range and checks as in a component's own data,
// and is then turned into the argument that the field's setter takes.
void ValueChecker::SetEntry(const JsonNode& e, std::vector<EntryRecipe>* out, const Path& ptr,
                            const TypeInfo& ct, int target, int component, bool kept,
                            const std::string& keptPath) {
    const Path sp(ptr, "set");
    const JsonNode& sj = e["set"];
    if (!sj.is_string()) return Error(sp, Concat("expected a field name", Got(sj)));
    const std::string_view name = sj.str();
    const FieldInfo* field = nullptr;
    for (auto it = ct.fields.rbegin(); it != ct.fields.rend() && !field; ++it)
        if (it->name == name) field = &*it;
    if (!field) {
        std::vector<std::string> settable;
        // Suggestions leave out hidden fields and those without a setter, since naming one would
        // only lead to the next error.
        for (const FieldInfo& f : ct.fields)
            if (!f.hidden && f.set) settable.push_back(f.name);
        return Error(sp, Unknown("field", name, settable, true, Concat(" of ", ct.name)));
    }
    if (field->hidden)
        return Error(sp, Concat("field \"", name, "\" of ", ct.name,
                                " is run-time state and cannot be set from level data"));
    if (!field->set)
        return Error(sp,
                     Concat("field \"", name, "\" of ", ct.name, " is ", DescribeType(*field->type),
                            "; an entry sets only a bool, int, float, string, "
                            "enumeration or object field"));
    const size_t before = report_ ? report_->errors().size() : 0;
    ValueRecipe value;
    Field(*field, e["value"], &value, Path(ptr, "value"));
    // Without a report a bad value cannot be told from a good one, so no recipe is made then
    // either.
    if (!report_ || report_->errors().size() != before) return;
    EntryRecipe r;
    // The recipe points into the type's field list, so that list must stay in place as long as the
    // plan is used.
    r.field = field;
    r.arg.setsField = true;
    r.arg.kind = field->setArg;
    const auto argOf = LevelKind(field->type->kind).argOf;
    WAYMARK_ASSERT(argOf != nullptr, "a field's setter takes a value its kind can pass");
    argOf(value, r.arg);
    if (kept) {
        if (facts_) facts_->calls.push_back({plan_.file, ptr, keptPath, &ct});
        r.component = static_cast<int32_t>(plan_.kept.size());
        plan_.kept.push_back({&ct, plan_.text.Intern(keptPath)});
    } else if (target >= 0 && component >= 0) {
        r.target = target;
        r.component = component;
    } else {
        return;
    }
    if (out) out->push_back(r);
}

// Checks the form of a persistent target and hands out its path; whether such an object exists is
// not tested here. The caller has already seen the key "persistent", so a size of 1 means there is
// no other.
bool ValueChecker::KeptPath(const JsonNode& v, const Path& ptr, std::string& path) {
    if (v.size() != 1) {
        Error(ptr, "expected {\"persistent\": \"Path/Of/Object\"} with no other key");
        return false;
    }
    const JsonNode& p = v["persistent"];
    if (!p.is_string() || p.str().empty()) {
        Error(Path(ptr, "persistent"),
              Concat("expected a path of object names in the persistent area", Got(p)));
        return false;
    }
    path = std::string(p.str());
    return true;
}

// Returns false if the argument was refused. An argument kind with no matching value kind takes no
// value and succeeds at once; the others are read by the value kind that carries them.
bool ValueChecker::ArgumentValue(ArgKind kind, const JsonNode& a, const Path& ptr, ArgRecipe& out) {
    out.kind = kind;
    ValueKind carrier;
    if (!ValueKindOfArg(kind, carrier)) return true;  // no argument
    return LevelKind(carrier).readArg(kind, a, ptr, out, *this);
}

// Always returns false, so that a reader can report and fail in one statement.
bool ValueChecker::WrongArgument(ArgKind kind, const JsonNode& a, const Path& ptr) {
    Error(ptr, Concat("expected ", ArgKindPhrase(kind), Got(a)));
    return false;
}

// Both pointers are optional and kept as they are, so what they point to must outlive the
// checking. Without checks a field's own check is skipped, and without facts calls on persistent
// objects are not recorded.
void ValueChecker::SetChecks(ValueCheckContext* checks, BuildOrderFacts* facts) {
    checks_ = checks;
    facts_ = facts;
}

}  // namespace waymark::loader
