/*
 * Turns a parsed scene or template document into a ScenePlan, in passes that build on each other.
 * Run first reads every object by itself, which collects names, ids and components; then it
 * resolves parents into a tree; last it checks component fields, whose references need that tree.
 * Problems go to the shared report and planning carries on where it can. An object keeps its file
 * index throughout the plan, and unusable objects are marked broken instead of being removed.
 */
#include "ScenePlanner.h"

#include <algorithm>

#include "waymark/core/ProjectSettings.h"
#include "waymark/level/DataAsset.h"
#include "waymark/level/NameCheck.h"

namespace waymark::loader {

void ScenePlanner::Error(const std::string& ptr, std::string message) {
    report_.Add(plan_.file, ptr, std::move(message));
}

void ScenePlanner::Run() {
    const JsonNode& doc = plan_.doc->root();
    if (!doc.is_object()) return Error("", Concat("expected an object with \"objects\"", Got(doc)));
    for (const auto& [key, _] : doc.items())
        if (std::find(kSceneKeys.begin(), kSceneKeys.end(), key) == kSceneKeys.end())
            Error("/" + PointerToken(key), Unknown("key", key, kSceneKeys));
    if (!doc.contains("objects")) return Error("", "missing key \"objects\"");
    const JsonNode& objects = doc["objects"];
    if (!objects.is_array())
        return Error("/objects", Concat("expected an array of objects", Got(objects)));
    // Sized before any object is read, so that a bad entry still takes its slot and the indices
    // held in ids, parents and children match the file.
    plan_.objects.resize(objects.size());
    plan_.children.resize(objects.size());
    for (size_t i = 0; i < objects.size(); ++i)
        Object(i, objects[i]);
    Parents(objects);
    // Once problems are reported, a wrong number of roots may just follow from them, so the count
    // is checked while the report is still ok.
    if (plan_.isTemplate && plan_.roots.size() != 1 && report_.ok())
        Error("/objects",
              Concat("a template has exactly one root object; this one has ", plan_.roots.size()));
    FieldsPass();
    if (facts_ && !plan_.isTemplate) CollectKept();
}

// Climbs from each object with a kept component to its root and marks that root, then lists the
// marked roots with all that is below them, parents first. If "Lamp" under the root "Hall" has
// such a component, "Hall" and "Hall/Lamp" are both listed, with any other child of "Hall".
void ScenePlanner::CollectKept() {
    const size_t n = plan_.objects.size();
    std::vector<char> keptRoot(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const PlannedObject& o = plan_.objects[i];
        if (o.broken) continue;
        bool keeps = false;
        for (const PlannedComponent& c : plan_.ComponentsOf(o))
            if (c.type && c.type->keptAcrossLoads) keeps = true;
        if (!keeps) continue;
        int root = static_cast<int>(i);
        while (plan_.objects[static_cast<size_t>(root)].parent >= 0)
            root = plan_.objects[static_cast<size_t>(root)].parent;
        keptRoot[static_cast<size_t>(root)] = 1;
    }
    auto add = [&](auto& self, int i, const std::string& prefix) -> void {
        const PlannedObject& o = plan_.objects[static_cast<size_t>(i)];
        BuildOrderFacts::KeptObject k;
        k.path = prefix.empty() ? std::string(o.name.view()) : Concat(prefix, "/", o.name.view());
        k.file = plan_.file;
        k.unknownComponent = o.unknownComponent;
        for (const PlannedComponent& c : plan_.ComponentsOf(o))
            if (c.type) k.components.push_back(c.type);
        // Copied before k is moved into the list, since the children still need it as their
        // prefix.
        const std::string path = k.path;
        facts_->kept.push_back(std::move(k));
        for (int c : plan_.children[static_cast<size_t>(i)])
            self(self, c, path);
    };
    for (int r : plan_.roots)
        if (keptRoot[static_cast<size_t>(r)]) add(add, r, "");
}

// An entry that is no JSON object is marked broken at once. Other problems are reported while the
// object stays in the plan, so that the later passes can still work on it.
void ScenePlanner::Object(size_t index, const JsonNode& o) {
    PlannedObject& p = plan_.objects[index];
    const Path objects("/objects"), ptr(objects, index);
    if (!o.is_object()) {
        p.broken = true;
        return Error(ptr, Concat("expected an object", Got(o)));
    }
    for (const auto& [key, v] : o.items()) {
        const Path kp(ptr, key);
        if (key == "name") {
            if (!v.is_string()) {
                Error(kp, Concat("expected a string", Got(v)));
            } else {
                p.name = plan_.text.Intern(v.str());
                if (v.str().find('/') != std::string::npos)
                    Error(kp, "an object name may not contain \"/\" (paths are made of names)");
            }
        } else if (key == "id") {
            if (!IsIdValue(v)) {
                Error(kp, Concat("expected an id (a string or an integer)", Got(v)));
                continue;
            }
            const std::string id = IdKey(v);
            // emplace leaves an existing entry alone, so a repeated id keeps meaning its first
            // user: with "door" on objects 1 and 4, the plan holds 1 and the error is placed at 4.
            auto [it, fresh] = plan_.ids.emplace(id, static_cast<int>(index));
            if (!fresh)
                Error(kp, Concat("duplicate id \"", id, "\" (first used at ",
                                 ScenePlan::ObjectPointer(static_cast<size_t>(it->second)), ")"));
        } else if (key == "parent") {
            // Resolved once every object is known.
        } else if (key == "tag") {
            if (!v.is_string()) {
                Error(kp, Concat("expected a tag name", Got(v)));
                continue;
            }
            if (!KnownTag(v.str()))
                Error(kp, Unknown("tag", v.str(), TagSuggestions(), true,
                                  " (not among the project's tags)"));
            else if (v.str() != "Untagged")
                p.tag = plan_.text.Intern(v.str());
        } else if (key == "layer") {
            ValueChecker w(plan_, assets_, &report_);
            w.SetSettings(&settings_);
            int layer = w.LayerOf(v, kp);
            if (layer >= 0) p.layer = static_cast<uint8_t>(layer);
        } else if (key == "active") {
            if (!v.is_boolean())
                Error(kp, Concat("expected a bool", Got(v)));
            else
                p.active = v.get_bool();
        } else if (key == "position" || key == "scale") {
            float f[3];
            std::string at, message;
            // When VectorRangeProblem recognises why the read failed, its own pointer and text are
            // reported; otherwise the general message goes to the key. The vector is stored after
            // a successful read only.
            if (!ReadVec(v, f, 3) && VectorRangeProblem(v, {3}, kp, at, message))
                Error(at, message);
            else if (!ReadVec(v, f, 3))
                Error(kp, Concat("expected a vector3 ([x, y, z])", Got(v)));
            else
                (key == "position" ? p.position : p.scale) = Vec3(f[0], f[1], f[2]);
        } else if (key == "rotation") {
            float f[3];
            std::string at, message;
            if (!ReadVec(v, f, 3) && VectorRangeProblem(v, {3}, kp, at, message))
                Error(at, message);
            else if (!ReadVec(v, f, 3))
                Error(kp,
                      Concat("expected a rotation as Euler angles in degrees ([x, y, z])", Got(v)));
            else
                p.rotation = math::Euler(Vec3(f[0], f[1], f[2]));
        } else if (key == "components") {
            Components(p, v, kp);
        } else {
            Error(kp, Unknown("key", key, kObjectKeys));
        }
    }
    if (!o.contains("name")) Error(ptr, "missing key \"name\"");
}

const std::vector<std::string>& ScenePlanner::TagSuggestions() {
    constexpr size_t kMaxCandidates = 10000;
    // With 10000 project tags the list is still built; with 10001 it stays empty, and a misspelt
    // tag is reported without candidates.
    if (tagNames_.empty() && settings_.tags.size() <= kMaxCandidates) {
        tagNames_ = kBuiltinTags;
        tagNames_.insert(tagNames_.end(), settings_.tags.begin(), settings_.tags.end());
    }
    return tagNames_;
}

bool ScenePlanner::KnownTag(std::string_view tag) {
    if (tags_.empty()) {
        tags_.insert(kBuiltinTags.begin(), kBuiltinTags.end());
        tags_.insert(settings_.tags.begin(), settings_.tags.end());
    }
    return tags_.count(std::string(tag)) != 0;
}

// An object's components form one run in plan_.components, so they must all be appended before the
// next object is read. A rejected entry takes no place in the run: if the first of three has an
// unknown type, the other two are at places 0 and 1 but keep the file indices 1 and 2.
void ScenePlanner::Components(PlannedObject& p, const JsonNode& v, const Path& ptr) {
    if (!v.is_array()) return Error(ptr, Concat("expected an array of components", Got(v)));
    p.firstComponent = static_cast<uint32_t>(plan_.components.size());
    for (size_t i = 0; i < v.size(); ++i) {
        const JsonNode& c = v[i];
        const Path cp(ptr, i);
        PlannedComponent pc;
        if (!c.is_object()) {
            Error(cp, Concat("expected a component {\"type\": ...}", Got(c)));
            continue;
        }
        if (!c.contains("type")) {
            Error(cp, "missing key \"type\" (the component's type name)");
            continue;
        }
        const JsonNode& t = c["type"];
        if (!t.is_string()) {
            Error(Path(cp, "type"), Concat("expected a component type name", Got(t)));
            continue;
        }
        const std::string_view name = t.str();
        pc.type = TypeRegistry::Get().Find(name);
        if (!pc.type) {
            Error(Path(cp, "type"), Unknown("component type", name, PlaceableTypeNames(), false));
            p.unknownComponent = true;
            continue;
        }
        if (pc.type->abstract || !pc.type->create) {
            Error(Path(cp, "type"), Concat("component type \"", name,
                                           "\" is a base type and cannot be placed on an object"));
            pc.type = nullptr;
            p.unknownComponent = true;
            continue;
        }
        if (c.contains("enabled")) {
            if (!c["enabled"].is_boolean())
                Error(Path(cp, "enabled"), Concat("expected a bool", Got(c["enabled"])));
            else
                pc.enabled = c["enabled"].get_bool();
        }
        // These three arrays are parallel and must grow together. The node is stored as a pointer
        // into the parsed document, which has to stay in place while the plan's nodes are used.
        plan_.components.push_back(pc);
        ++p.componentCount;
        plan_.componentNodes.push_back(&c);
        plan_.componentFileIndex.push_back(static_cast<uint32_t>(i));
    }
}

// Ids are resolved first: Object has collected them all, so a parent may stand later in the file
// than its child. Paths follow in rounds, the ones left over are reported, cycles are cut, and the
// final depths decide which objects are usable. The plan's tree and build order are final only
// after that.
void ScenePlanner::Parents(const JsonNode& objects) {
    const size_t n = plan_.objects.size();
    // -1 root; -2 not yet resolved (a path whose first part is not known yet); -3 a problem.
    std::vector<int> parent(n, -1);
    std::vector<const JsonNode*> pathParents(n, nullptr);
    for (size_t i = 0; i < n; ++i) {
        if (!objects[i].is_object() || !objects[i].contains("parent")) continue;
        const JsonNode& v = objects[i]["parent"];
        const std::string ptr = ScenePlan::ObjectPointer(i) + "/parent";
        if (v.is_null()) continue;
        if (v.is_string() && !v.str().empty()) {
            parent[i] = -2;
            pathParents[i] = &v;
        } else if (v.is_object() && v.size() == 1 && v.contains("id") && IsIdValue(v["id"])) {
            auto it = plan_.ids.find(IdKey(v["id"]));
            if (it == plan_.ids.end()) {
                Error(ptr + "/id", Concat("no object with id \"", IdKey(v["id"]), "\""));
                parent[i] = -3;
            } else if (it->second == static_cast<int>(i)) {
                Error(ptr, "an object cannot be its own parent");
                parent[i] = -3;
            } else {
                parent[i] = it->second;
            }
        } else {
            Error(ptr,
                  Concat("expected a parent: a path of object names or {\"id\": ...}", Got(v)));
            parent[i] = -3;
        }
    }
    // Paths name objects from the scene root, so resolve them as the tree becomes known. An
    // object is known when its chain of parents reaches a root; depths are worked out for
    // all objects in one pass, so that planning stays linear however deep the tree.
    std::vector<int> depth;
    auto known = [&](size_t i) { return depth[i] >= 0; };
    // Each round can make further paths resolvable. With "A" a root, "B" under "A" and "C" under
    // "A/B", round one finds the parent of "B", round two that of "C", and round three finds
    // nothing and ends the loop. Progress settles at least one -2 entry, so the rounds come to an
    // end.
    for (bool progress = true; progress;) {
        progress = false;
        Depths(parent, depth);
        RebuildTree(parent, known);
        for (size_t i = 0; i < n; ++i) {
            if (parent[i] != -2) continue;
            // Given no report, because a path that fails in this round may be found in a later
            // one.
            ValueChecker w(plan_, assets_, nullptr);
            int found = w.FindPath(pathParents[i]->str());
            if (found >= 0) {
                parent[i] = found == static_cast<int>(i) ? -3 : found;
                progress = true;
            }
        }
    }
    for (size_t i = 0; i < n; ++i)
        if (parent[i] == -2) {
            ValueChecker w(plan_, assets_, &report_);
            const std::string at = ScenePlan::ObjectPointer(i) + "/parent";
            // Looked up again with the report, so that the checker words the problem; the result
            // is not needed.
            w.Reference(*pathParents[i], Path(at), false);
            parent[i] = -3;
        }
    // Cycles: follow each chain; an object met twice closes one.
    std::vector<int> state(n, 0);  // 0 unvisited, 1 on the current chain, 2 done
    for (size_t start = 0; start < n; ++start) {
        std::vector<int> chain;
        int at = static_cast<int>(start);
        while (at >= 0 && state[static_cast<size_t>(at)] == 0) {
            state[static_cast<size_t>(at)] = 1;
            chain.push_back(at);
            at = parent[static_cast<size_t>(at)];
        }
        // Earlier chains are all at 2, so a 1 belongs to this chain. With parents 0 -> 1, 1 -> 2
        // and 2 -> 1, the walk from 0 meets 1 again: 1 and 2 become -3, while 0 keeps its parent
        // and is marked broken later, as its chain reaches no root.
        if (at >= 0 && state[static_cast<size_t>(at)] == 1) {
            auto from = std::find(chain.begin(), chain.end(), at);
            std::string names;
            for (auto it = from; it != chain.end(); ++it)
                names += Concat(plan_.objects[static_cast<size_t>(*it)].name.view(), " -> ");
            names += plan_.objects[static_cast<size_t>(at)].name.view();
            Error(ScenePlan::ObjectPointer(static_cast<size_t>(at)) + "/parent",
                  Concat("parent cycle: ", names));
            for (auto it = from; it != chain.end(); ++it)
                parent[static_cast<size_t>(*it)] = -3;
        }
        for (int c : chain)
            state[static_cast<size_t>(c)] = 2;
    }
    // Nesting is bounded, so that nothing that walks the tree can run out of stack.
    Depths(parent, depth);
    // Testing for equality gives one message where a branch crosses the limit and none for the
    // objects below: depth 256 is accepted, 257 is reported, 258 is passed over.
    for (size_t i = 0; i < n; ++i)
        if (depth[i] == kMaxNesting + 1)
            Error(ScenePlan::ObjectPointer(i) + "/parent",
                  Concat("objects may nest at most ", kMaxNesting, " levels deep"));
    // Must follow the loop above, which still needs these depths. Objects over the limit now count
    // as unknown and end up broken.
    for (size_t i = 0; i < n; ++i)
        if (depth[i] > kMaxNesting) depth[i] = -1;
    for (size_t i = 0; i < n; ++i) {
        plan_.objects[i].parent = parent[i] >= 0 ? parent[i] : -1;
        if (parent[i] == -3) plan_.objects[i].broken = true;
    }
    for (size_t i = 0; i < n; ++i)
        if (!known(i)) plan_.objects[i].broken = true;
    RebuildTree(parent, known);
    // Build order: depth first from the roots, children in file order.
    auto visit = [&](auto& self, int i) -> void {
        // Parents are listed before their children. Depths 0 to 256 keep this recursion within 257
        // nested calls.
        plan_.buildOrder.push_back(i);
        for (int c : plan_.children[static_cast<size_t>(i)])
            self(self, c);
    };
    for (int r : plan_.roots)
        visit(visit, r);
}

// Walks up from each object to a settled depth, a negative parent or its own chain, then fills in
// the chain from the top. For parents {1, 2, -1} the chain from 0 is 0, 1, 2 with base 0, which
// gives depths 2, 1 and 0. An object joins one chain only, so the work stays linear. The two
// constants are values of depth and unrelated to the same numbers in parent.
void ScenePlanner::Depths(const std::vector<int>& parent, std::vector<int>& depth) {
    constexpr int kUnvisited = -2, kOnChain = -3;
    const size_t n = parent.size();
    depth.assign(n, kUnvisited);
    std::vector<int> chain;
    for (size_t start = 0; start < n; ++start) {
        chain.clear();
        for (int at = static_cast<int>(start);;) {
            if (depth[static_cast<size_t>(at)] != kUnvisited) break;
            depth[static_cast<size_t>(at)] = kOnChain;
            chain.push_back(at);
            at = parent[static_cast<size_t>(at)];
            if (at < 0) break;
        }
        if (chain.empty()) continue;
        const int top = parent[static_cast<size_t>(chain.back())];
        int base = -1;  // the depth of chain.back(), -1 when unknown
        // If top is still kOnChain, the walk ran into its own chain, which is a cycle. Then base
        // stays -1, as it does for a parent of -2 or -3 or one of unknown depth.
        if (top == -1)
            base = 0;
        else if (top >= 0 && depth[static_cast<size_t>(top)] >= 0)
            base = depth[static_cast<size_t>(top)] + 1;
        for (size_t k = 0; k < chain.size(); ++k)
            depth[static_cast<size_t>(chain[k])] =
                base < 0 ? -1 : base + static_cast<int>(chain.size() - 1 - k);
    }
}

// The callers' `known` reads depths, so Depths has to run first. A known object's chain reaches a
// root, so its parent is either -1 or a valid index. Children come out in file order because i
// rises.
template <class Known>
void ScenePlanner::RebuildTree(const std::vector<int>& parent, Known& known) {
    plan_.roots.clear();
    plan_.children.assign(plan_.objects.size(), {});
    for (size_t i = 0; i < plan_.objects.size(); ++i) {
        if (!known(i)) continue;
        if (parent[i] == -1)
            plan_.roots.push_back(static_cast<int>(i));
        else
            plan_.children[static_cast<size_t>(parent[i])].push_back(static_cast<int>(i));
    }
    plan_.IndexNames();
}

// Stores each component's recipes as one run of plan_.fields. They are gathered in `fields` and
// the start of the run is taken after the check, so the run stays unbroken even if the checker
// itself adds to plan_.fields meanwhile.
void ScenePlanner::FieldsPass() {
    ValueChecker w(plan_, assets_, &report_);
    w.SetSettings(&settings_);
    w.SetChecks(checks_, facts_);
    std::vector<FieldRecipe> fields;
    for (size_t i = 0; i < plan_.objects.size(); ++i)
        for (PlannedComponent& c : plan_.ComponentsOf(plan_.objects[i])) {
            if (!c.type) continue;
            fields.clear();
            // Messages count components as the file does; the plan's own numbering skips rejected
            // entries and would point at the wrong one.
            const Path objects("/objects"), object(objects, i), list(object, "components"),
                at = Path::LabelRoot(list, plan_.FileIndexOf(c));
            w.Fields(c.type->fields, c.type->name, plan_.NodeOf(c), &fields, at, kComponentKeys);
            c.firstField = static_cast<uint32_t>(plan_.fields.size());
            c.fieldCount = static_cast<uint32_t>(fields.size());
            plan_.fields.insert(plan_.fields.end(), fields.begin(), fields.end());
        }
    // After every field, so that the assets of the components referred to are loaded.
    for (size_t i = 0; i < plan_.objects.size(); ++i)
        for (const PlannedComponent& c : plan_.ComponentsOf(plan_.objects[i]))
            if (c.type)
                for (const FieldInfo& f : c.type->fields)
                    if (!f.namesIn.empty()) NameField(w, i, c, f);
}

// Checks a name that must exist inside the component another field refers to. It returns quietly
// when the name is missing or empty or the reference does not resolve.
void ScenePlanner::NameField(ValueChecker& w, size_t object, const PlannedComponent& c,
                             const FieldInfo& f) {
    const JsonNode* name = plan_.NodeOf(c).find(f.name);
    const JsonNode* holder = plan_.NodeOf(c).find(f.namesIn);
    if (!name || !name->is_string() || name->str().empty() || !holder) return;
    const FieldInfo* ref = c.type->FindField(f.namesIn);
    if (!ref || ref->type->kind != ValueKind::ComponentRef) return;
    const std::string pointer = plan_.ComponentPointer(object, c);
    const Path at(pointer);
    const int target = w.Reference(*holder, Path(at, f.namesIn), true);
    if (target < 0) return;
    for (const PlannedComponent& h :
         plan_.ComponentsOf(plan_.objects[static_cast<size_t>(target)])) {
        // Nothing is built yet, so the type's prototype is tested instead. The first accepted
        // component decides, and the search ends there even if its type has no NameCheck.
        if (!h.type || !ref->type->acceptsComponent(const_cast<Component*>(&h.type->prototype())))
            continue;
        if (NameCheck check = FindNameCheck(*h.type->cppType)) {
            std::string problem = check(ToJson(plan_.NodeOf(h)), assets_, f.nameKind, name->str());
            if (!problem.empty()) Error(pointer + "/" + PointerToken(f.name), std::move(problem));
        }
        return;
    }
}

}  // namespace waymark::loader
