/*
 * Generates JSON Schema documents for level files from the registered types. AllDefinitions
 * describes each shape the format knows as a named definition, and shapes refer to each other by
 * "$ref". WithDefinitions then starts from a root schema and copies in just the definitions it can
 * reach. The registry is read anew for each document, so types must be registered before a schema
 * is asked for.
 */
#include "waymark/level/Schema.h"

#include "LevelKinds.h"

#include <algorithm>
#include <limits>

#include "waymark/core/Component.h"
#include "waymark/core/Log.h"
#include "waymark/events/EventList.h"
#include "waymark/level/AssetKinds.h"
#include "waymark/level/ProjectFile.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

namespace {

Json DefRef(const std::string& name) {
    return loader::SchemaRef(name);
}

Json NumberArray(size_t n) {
    return loader::NumberArraySchema(n);
}

// The default of a field as level data writes it, or null when it has none worth showing.
Json DefaultOf(const TypeDesc& t, const void* v) {
    const auto schemaDefault = loader::LevelKind(t.kind).schemaDefault;
    return schemaDefault ? schemaDefault(t, v) : Json();
}

Json ValueSchema(const TypeDesc& t) {
    return loader::LevelKind(t.kind).schema(t);
}

// A value's schema narrowed to the field's range.
Json RangedSchema(const TypeDesc& t, const FieldRange& r) {
    // The kind's limitSchema edits s in place. A kind without one keeps its plain schema, and the
    // range does not show.
    Json s = ValueSchema(t);
    if (!r.Limits()) return s;
    if (const auto limit = loader::LevelKind(t.kind).limitSchema) limit(r, t, s);
    return s;
}

// `properties` carries the keys that are not fields, such as "type" and "enabled". They have to be
// passed in, because additionalProperties is false and refuses whatever is not listed; the same
// rule makes a hidden field an error in the schema. A null prototype gives a schema without
// defaults.
Json FieldsSchema(const std::vector<FieldInfo>& fields, const void* prototype, Json properties) {
    for (const FieldInfo& f : fields) {
        if (f.hidden) continue;
        Json s = RangedSchema(*f.type, f.range);
        if (prototype) {
            Json d = DefaultOf(*f.type, f.address(const_cast<void*>(prototype)));
            if (!d.is_null()) s["default"] = d;
        }
        // Editors show it on hover; a reference keeps what it must point at.
        if (!f.description.empty())
            s["description"] =
                s.contains("description")
                    ? Concat(f.description, " (", s["description"].get<std::string>(), ")")
                    : f.description;
        properties[f.name] = s;
    }
    return {{"type", "object"}, {"properties", properties}, {"additionalProperties", false}};
}

// Every definition the level format's schemas draw on: the kinds of value, objects and entries,
// each component and each registered struct (those of the files that are no scene too).
Json AllDefinitions() {
    Json defs = Json::object();
    defs["vector2"] = NumberArray(2);
    defs["vector3"] = NumberArray(3);
    defs["rotation"] = NumberArray(3);
    defs["rotation"]["description"] = "Euler angles in degrees [x, y, z]";
    // Three or four numbers, or "#" with exactly six or eight hex digits: "#ff8800" matches and
    // "#f80" does not.
    defs["colour"] = {
        {"anyOf",
         {{{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 3}, {"maxItems", 4}},
          {{"type", "string"}, {"pattern", "^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"}}}}};
    defs["layer"] = {
        {"anyOf", {{{"type", "string"}}, {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}}}};
    // Either a list of layers or the bits themselves; 4294967295 has all 32 bits set, one for each
    // layer from 0 to 31.
    defs["layerMask"] = {{"anyOf",
                          {{{"type", "array"}, {"items", DefRef("layer")}},
                           {{"type", "integer"}, {"minimum", 0}, {"maximum", 4294967295u}}}}};
    defs["id"] = {{"anyOf", {{{"type", "string"}, {"minLength", 1}}, {{"type", "integer"}}}}};
    defs["reference"] = {
        {"description", "a path of object names from the scene root, or {\"id\": ...}"},
        {"anyOf",
         {{{"type", "string"}, {"minLength", 1}},
          {{"type", "object"},
           {"properties", {{"id", DefRef("id")}}},
           {"required", {"id"}},
           {"additionalProperties", false}}}}};
    defs["optionalReference"] = {
        {"anyOf", {DefRef("reference"), {{"type", "null"}}, {{"const", ""}}}}};

    // Components: one definition per type, chosen by "type".
    Json typeNames = Json::array();
    Json componentCases = Json::array();
    Json entryCases = Json::array();
    for (const TypeInfo* t : TypeRegistry::Get().types()) {
        // The planner refuses these types on an object by the same test, so they are not offered
        // here.
        if (t->abstract || !t->create) continue;
        typeNames.push_back(t->name);
        Json props = {{"type", {{"const", t->name}}}, {"enabled", {{"type", "boolean"}}}};
        defs["component." + t->name] = FieldsSchema(t->fields, &t->prototype(), props);
        if (!t->summary.empty()) defs["component." + t->name]["description"] = t->summary;
        // Draft-07 has no switch on a value, so each type adds an "if" on its name and a "then"
        // that points at its definition. For a given "type", one case applies and the others pass
        // without effect.
        componentCases.push_back({{"if", {{"properties", {{"type", {{"const", t->name}}}}}}},
                                  {"then", DefRef("component." + t->name)}});
        // One choice per operation name, with its description (both forms of an overloaded
        // name in one line); a component without operations takes none.
        Json ops = Json::array();
        // Overloads share one choice, because the file gives just the name. Descriptions "Plays
        // it" and "Plays it from a time" become "Plays it Or: Plays it from a time".
        for (const auto& op : t->operations) {
            auto same = std::find_if(ops.begin(), ops.end(),
                                     [&](const Json& o) { return o["const"] == op.name; });
            if (same == ops.end()) {
                ops.push_back({{"const", op.name}, {"description", op.description}});
            } else if (!op.description.empty()) {
                std::string d = (*same)["description"];
                (*same)["description"] = d.empty() ? op.description : d + " Or: " + op.description;
            }
        }
        // An empty "anyOf" is not valid in a schema, while an empty "enum" matches no value. So a
        // type without operations refuses any "operation", and the same is done for "set" below.
        Json operation = ops.empty() ? Json{{"enum", Json::array()}} : Json{{"anyOf", ops}};
        // The fields an entry may set ("set"), with their descriptions.
        Json settable = Json::array();
        for (const FieldInfo& f : t->fields)
            if (!f.hidden && f.set)
                settable.push_back({{"const", f.name}, {"description", f.description}});
        Json set = settable.empty() ? Json{{"enum", Json::array()}} : Json{{"anyOf", settable}};
        // "required" belongs to the condition: "properties" says nothing about an absent key, so
        // without it an entry lacking "component" would meet the "if" of every type at once.
        entryCases.push_back(
            {{"if",
              {{"properties", {{"component", {{"const", t->name}}}}}, {"required", {"component"}}}},
             {"then", {{"properties", {{"operation", operation}, {"set", set}}}}}});
    }
    for (const StructInfo* s : TypeRegistry::Get().structs()) {
        Json full = FieldsSchema(s->fields, nullptr, Json::object());
        // A struct with a shorthand may be written as that one field's value: if the shorthand is
        // a number field "amount", both 5 and {"amount": 5} are accepted.
        const FieldInfo* shorthand = s->shorthand.empty() ? nullptr : s->FindField(s->shorthand);
        defs["struct." + s->name] =
            shorthand ? Json{{"anyOf", {ValueSchema(*shorthand->type), full}}} : full;
    }
    defs["component"] = {{"type", "object"},
                         {"required", {"type"}},
                         {"properties", {{"type", {{"enum", typeNames}}}}},
                         {"allOf", componentCases}};

    Json argKinds = Json::array();
    for (ArgKind k : AllArgKinds())
        argKinds.push_back(ArgKindName(k));
    // An entry calls an operation, or sets a field to a value.
    Json callOrSet = Json::array();
    // Each form excludes the key of the other, so an entry with both "operation" and "set" matches
    // neither, and one with neither key fails as well.
    callOrSet.push_back(
        {{"required", {"operation"}}, {"not", Json{{"required", Json::array({"set"})}}}});
    callOrSet.push_back(
        {{"required", {"set", "value"}}, {"not", Json{{"required", Json::array({"operation"})}}}});
    // "operation" and "set" are plain strings here and are narrowed by the cases in "allOf". They
    // still have to be listed, because additionalProperties looks at the "properties" beside it
    // and not at those inside "allOf"; without them every entry would be refused.
    defs["eventEntry"] = {
        {"type", "object"},
        {"required", {"target", "component"}},
        {"oneOf", callOrSet},
        {"properties",
         {{"target",
           {{"anyOf",
             {DefRef("reference"),
              {{"type", "object"},
               {"description",
                "an object kept across scene loads, by its path from the root "
                "of the persistent area"},
               {"properties", {{"persistent", {{"type", "string"}, {"minLength", 1}}}}},
               {"required", {"persistent"}},
               {"additionalProperties", false}}}}}},
          {"component", {{"enum", typeNames}}},
          {"operation", {{"type", "string"}}},
          {"argument",
           {{"anyOf",
             {{{"type", "boolean"}},
              {{"type", "number"}},
              {{"type", "string"}},
              DefRef("reference"),
              {{"type", "null"}}}}}},
          {"argumentKind", {{"enum", argKinds}}},
          {"set", {{"type", "string"}, {"description", "a field of the component to set"}}},
          {"value",
           {{"description", "the value the field is set to, written as the field's own value"},
            {"anyOf",
             {{{"type", "boolean"}},
              {{"type", "number"}},
              {{"type", "string"}},
              DefRef("reference"),
              {{"type", "null"}}}}}}}},
        {"additionalProperties", false},
        {"allOf", entryCases}};
    defs["eventList"] = {{"type", "array"}, {"items", DefRef("eventEntry")}};

    defs["object"] = {{"type", "object"},
                      {"required", {"name"}},
                      {"properties",
                       {{"name", {{"type", "string"}, {"pattern", "^[^/]*$"}}},
                        {"id", DefRef("id")},
                        {"parent", DefRef("optionalReference")},
                        {"tag", {{"type", "string"}, {"default", "Untagged"}}},
                        {"layer", DefRef("layer")},
                        {"active", {{"type", "boolean"}, {"default", true}}},
                        {"position", DefRef("vector3")},
                        {"rotation", DefRef("rotation")},
                        {"scale", DefRef("vector3")},
                        {"components", {{"type", "array"}, {"items", DefRef("component")}}}}},
                      {"additionalProperties", false}};
    defs["scene"] = {{"type", "object"},
                     {"required", {"objects"}},
                     {"properties",
                      {{"$schema", {{"type", "string"}}},
                       {"objects", {{"type", "array"}, {"items", DefRef("object")}}}}},
                     {"additionalProperties", false}};
    defs["project"] = ProjectFileSchema();

    return defs;
}

// Gathers the names a schema refers to directly, at any depth of nesting. It does not follow them,
// and a name used twice is listed twice; WithDefinitions deals with both.
void CollectRefs(const Json& j, std::vector<std::string>& out) {
    if (j.is_object()) {
        for (const auto& [k, v] : j.items()) {
            if (k == "$ref" && v.is_string()) {
                constexpr std::string_view kPrefix = "#/definitions/";
                // "#/definitions/layer" yields "layer". A reference that does not start with the
                // prefix is left out of the list.
                const std::string& ref = v.get_ref<const std::string&>();
                if (ref.starts_with(kPrefix)) out.push_back(ref.substr(kPrefix.size()));
            } else {
                CollectRefs(v, out);
            }
        }
    } else if (j.is_array()) {
        for (const auto& v : j)
            CollectRefs(v, out);
    }
}

// A schema document of `root` with the definitions it refers to, and no others (a scene's
// schema offers no material's fields).
Json WithDefinitions(const Json& root, const std::string& title) {
    // Works through a list of names still to be copied; each copied definition adds the names it
    // uses itself. From "scene" this leads to "object", then to "component" and on to each
    // component type. The test for names already in defs is what ends the loop when definitions
    // refer to each other in a circle.
    const Json all = AllDefinitions();
    Json defs = Json::object();
    std::vector<std::string> todo;
    CollectRefs(root, todo);
    while (!todo.empty()) {
        const std::string name = todo.back();
        todo.pop_back();
        if (defs.contains(name) || !all.contains(name)) continue;
        defs[name] = all[name];
        CollectRefs(defs[name], todo);
    }
    Json schema = {{"$schema", "http://json-schema.org/draft-07/schema#"}, {"title", title}};
    // Copied after the two standard keys, so a root with its own "title" or "$schema" replaces
    // them.
    for (auto& [k, v] : root.items())
        schema[k] = v;
    if (!defs.empty()) schema["definitions"] = defs;
    return schema;
}

}  // namespace

Json BuildLevelSchema(SchemaRoot root) {
    Json top;
    switch (root) {
        case SchemaRoot::Any:
            top["anyOf"] = {DefRef("project"), DefRef("scene")};
            break;
        case SchemaRoot::Project:
            top["$ref"] = "#/definitions/project";
            break;
        case SchemaRoot::Scene:
            top["$ref"] = "#/definitions/scene";
            break;
    }
    return WithDefinitions(top, "Waymark level files");
}

// `defaults` may be null; otherwise it must point at an instance of the struct that `info`
// describes, as field addresses are taken from it. The result can contain references, which
// BuildFileSchema supplies with their definitions.
Json StructFieldsSchema(const StructInfo& info, const void* defaults, Json properties) {
    return FieldsSchema(info.fields, defaults, std::move(properties));
}

Json BuildFileSchema(Json root, const std::string& title) {
    return WithDefinitions(root, title);
}

}  // namespace waymark
