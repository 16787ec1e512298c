#include "waymark/level/Schema.h"

#include <algorithm>
#include <limits>

#include "waymark/core/Component.h"
#include "waymark/core/Log.h"
#include "waymark/events/EventList.h"
#include "waymark/level/AssetKinds.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

namespace {

Json DefRef(const std::string& name) {
    return Json{{"$ref", "#/definitions/" + name}};
}

// The default of a field as level data writes it, or null when it has none worth showing.
Json DefaultOf(const TypeDesc& t, const void* v) {
    switch (t.kind) {
        case ValueKind::Bool:
            return *static_cast<const bool*>(v);
        case ValueKind::Int:
            return *static_cast<const int32_t*>(v);
        case ValueKind::Float:
            return *static_cast<const float*>(v);
        case ValueKind::String:
            return *static_cast<const std::string*>(v);
        case ValueKind::Vec2: {
            const Vec2& x = *static_cast<const Vec2*>(v);
            return Json::array({x.x, x.y});
        }
        case ValueKind::Vec3: {
            const Vec3& x = *static_cast<const Vec3*>(v);
            return Json::array({x.x, x.y, x.z});
        }
        case ValueKind::Rotation: {
            Vec3 e = math::EulerAngles(*static_cast<const Quat*>(v));
            for (int i = 0; i < 3; ++i)
                if (std::abs(e[i]) < 1e-4f || std::abs(e[i] - 360.f) < 1e-4f) e[i] = 0.f;
            return Json::array({e.x, e.y, e.z});
        }
        case ValueKind::Color: {
            const Color& c = *static_cast<const Color*>(v);
            return Json::array({c.r, c.g, c.b, c.a});
        }
        case ValueKind::Enum: {
            int64_t value = t.enumGet(v);
            for (const auto& e : t.enumEntries)
                if (e.value == value) return e.name;
            return nullptr;
        }
        case ValueKind::LayerMask:
            return static_cast<const LayerMask*>(v)->bits;
        default:
            return nullptr;
    }
}

Json ValueSchema(const TypeDesc& t) {
    switch (t.kind) {
        case ValueKind::Bool:
            return {{"type", "boolean"}};
        case ValueKind::Int:
            return {{"type", "integer"},
                    {"minimum", std::numeric_limits<int32_t>::min()},
                    {"maximum", std::numeric_limits<int32_t>::max()}};
        case ValueKind::Float:
            return {{"type", "number"}};
        case ValueKind::String:
            return {{"type", "string"}};
        case ValueKind::Vec2:
            return DefRef("vector2");
        case ValueKind::Vec3:
            return DefRef("vector3");
        case ValueKind::Rotation:
            return DefRef("rotation");
        case ValueKind::Color:
            return DefRef("colour");
        case ValueKind::Enum: {
            Json names = Json::array();
            for (const auto& e : t.enumEntries)
                names.push_back(e.name);
            return {{"enum", names}};
        }
        case ValueKind::LayerMask:
            return DefRef("layerMask");
        case ValueKind::List:
            return {{"type", "array"}, {"items", ValueSchema(*t.element)}};
        case ValueKind::Struct: {
            const StructInfo* s = t.structInfo ? t.structInfo() : nullptr;
            return s ? DefRef("struct." + s->name) : Json::object();
        }
        case ValueKind::ObjectRef:
            return DefRef("optionalReference");
        case ValueKind::ComponentRef: {
            Json r = DefRef("optionalReference");
            if (const TypeInfo* c = TypeRegistry::Get().Find(*t.componentType))
                r["description"] = Concat("an object carrying a ", c->name);
            return r;
        }
        case ValueKind::AssetRef: {
            Json s = {{"type", {"string", "null"}},
                      {"description", Concat("path of a ", t.assetKind, " file")}};
            return s;
        }
        case ValueKind::EventList:
            return DefRef("eventList");
    }
    return Json::object();
}

Json NumberArray(size_t n);

// The bounds of a number, as the schema writes them.
void Bounds(const FieldRange& r, Json& s) {
    if (r.min != -std::numeric_limits<double>::infinity())
        s[r.minExclusive ? "exclusiveMinimum" : "minimum"] = r.min;
    if (r.max != std::numeric_limits<double>::infinity())
        s[r.maxExclusive ? "exclusiveMaximum" : "maximum"] = r.max;
}

// A value's schema narrowed to the field's range.
Json RangedSchema(const TypeDesc& t, const FieldRange& r) {
    Json s = ValueSchema(t);
    if (!r.Limits()) return s;
    switch (t.kind) {
        case ValueKind::Int:
        case ValueKind::Float:
            Bounds(r, s);
            break;
        case ValueKind::Vec2:
        case ValueKind::Vec3:
            s = NumberArray(t.kind == ValueKind::Vec2 ? 2 : 3);
            Bounds(r, s["items"]);
            break;
        case ValueKind::String:
            if (r.nonEmpty) s["minLength"] = 1;
            break;
        case ValueKind::List:
            if (r.nonEmpty) s["minItems"] = 1;
            if (t.element->kind == ValueKind::Int || t.element->kind == ValueKind::Float)
                Bounds(r, s["items"]);
            break;
        default:
            break;
    }
    return s;
}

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

Json NumberArray(size_t n) {
    return {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", n}, {"maxItems", n}};
}

}  // namespace

Json BuildLevelSchema(SchemaRoot root) {
    Json defs = Json::object();
    defs["vector2"] = NumberArray(2);
    defs["vector3"] = NumberArray(3);
    defs["rotation"] = NumberArray(3);
    defs["rotation"]["description"] = "Euler angles in degrees [x, y, z]";
    defs["colour"] = {
        {"anyOf",
         {{{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 3}, {"maxItems", 4}},
          {{"type", "string"}, {"pattern", "^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"}}}}};
    defs["layer"] = {
        {"anyOf", {{{"type", "string"}}, {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}}}};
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
        if (t->abstract || !t->create) continue;
        typeNames.push_back(t->name);
        Json props = {{"type", {{"const", t->name}}}, {"enabled", {{"type", "boolean"}}}};
        defs["component." + t->name] = FieldsSchema(t->fields, &t->prototype(), props);
        if (!t->summary.empty()) defs["component." + t->name]["description"] = t->summary;
        componentCases.push_back({{"if", {{"properties", {{"type", {{"const", t->name}}}}}}},
                                  {"then", DefRef("component." + t->name)}});
        // One choice per operation name, with its description (both forms of an overloaded
        // name in one line); a component without operations takes none.
        Json ops = Json::array();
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
        Json operation = ops.empty() ? Json{{"enum", Json::array()}} : Json{{"anyOf", ops}};
        // The fields an entry may set ("set"), with their descriptions.
        Json settable = Json::array();
        for (const FieldInfo& f : t->fields)
            if (!f.hidden && f.set)
                settable.push_back({{"const", f.name}, {"description", f.description}});
        Json set = settable.empty() ? Json{{"enum", Json::array()}} : Json{{"anyOf", settable}};
        entryCases.push_back(
            {{"if",
              {{"properties", {{"component", {{"const", t->name}}}}}, {"required", {"component"}}}},
             {"then", {{"properties", {{"operation", operation}, {"set", set}}}}}});
    }
    for (const StructInfo* s : TypeRegistry::Get().structs()) {
        Json full = FieldsSchema(s->fields, nullptr, Json::object());
        const FieldInfo* shorthand = s->shorthand.empty() ? nullptr : s->FindField(s->shorthand);
        defs["struct." + s->name] =
            shorthand ? Json{{"anyOf", {ValueSchema(*shorthand->type), full}}} : full;
    }
    defs["component"] = {{"type", "object"},
                         {"required", {"type"}},
                         {"properties", {{"type", {{"enum", typeNames}}}}},
                         {"allOf", componentCases}};

    Json argKinds = Json::array();
    for (ArgKind k :
         {ArgKind::None, ArgKind::Bool, ArgKind::Int, ArgKind::Float, ArgKind::String,
          ArgKind::Object, ArgKind::Material, ArgKind::SoundClip, ArgKind::AnimationClip})
        argKinds.push_back(ArgKindName(k));
    // An entry calls an operation, or sets a field to a value.
    Json callOrSet = Json::array();
    callOrSet.push_back(
        {{"required", {"operation"}}, {"not", Json{{"required", Json::array({"set"})}}}});
    callOrSet.push_back({{"required", {"set", "value"}},
                         {"not", Json{{"required", Json::array({"operation"})}}}});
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
    Json layerNames = Json::object();
    defs["project"] = {
        {"type", "object"},
        {"required", {"scenes"}},
        {"properties",
         {{"$schema", {{"type", "string"}}},
          {"title", {{"type", "string"}}},
          {"version", {{"type", "string"}}},
          {"scenes", {{"type", "array"}, {"minItems", 1}, {"items", {{"type", "string"}}}}},
          {"tags", {{"type", "array"}, {"items", {{"type", "string"}, {"minLength", 1}}}}},
          {"layers",
           {{"type", "object"},
            {"propertyNames", {{"pattern", "^([0-9]|[12][0-9]|3[01])$"}}},
            {"additionalProperties", {{"type", "string"}}}}},
          {"inputActions", {{"type", "string"}}},
          {"physics",
           {{"type", "object"},
            {"properties",
             {{"fixedTimestep", {{"type", "number"}, {"exclusiveMinimum", 0}, {"maximum", 1}}},
              {"queriesHitTriggers", {{"type", "boolean"}}}}},
            {"additionalProperties", false}}},
          {"rendering",
           {{"type", "object"},
            {"properties", {{"msaa", {{"enum", {1, 2, 4, 8}}}}}},
            {"additionalProperties", false}}},
          {"navigation",
           {{"type", "object"},
            {"properties",
             {{"agentRadius", {{"type", "number"}, {"exclusiveMinimum", 0}, {"maximum", 100}}},
              {"agentHeight", {{"type", "number"}, {"exclusiveMinimum", 0}, {"maximum", 100}}},
              {"agentClimb", {{"type", "number"}, {"minimum", 0}, {"maximum", 100}}},
              {"agentSlope", {{"type", "number"}, {"minimum", 0}, {"maximum", 90}}}}},
            {"additionalProperties", false}}},
          {"comfort",
           {{"type", "object"},
            {"properties",
             {{"headBob", {{"type", "number"}, {"minimum", 0}, {"maximum", 1}}},
              {"cameraShake", {{"type", "number"}, {"minimum", 0}, {"maximum", 1}}}}},
            {"additionalProperties", false}}},
          {"persist",
           {{"type", "object"},
            {"description",
             "Keeps the progress numbers and settings between runs, in the user's data folder"},
            {"properties",
             {{"file", {{"type", "string"}, {"pattern", "^[^/\\\\:]+$"}}},
              {"folder", {{"type", "string"}, {"pattern", "^[^/\\\\:]+$"}}}}},
            {"required", {"file"}},
            {"additionalProperties", false}}}}},
        {"additionalProperties", false}};

    Json schema = {{"$schema", "http://json-schema.org/draft-07/schema#"},
                   {"title", "Waymark level files"},
                   {"definitions", defs}};
    switch (root) {
        case SchemaRoot::Any:
            schema["anyOf"] = {DefRef("project"), DefRef("scene")};
            break;
        case SchemaRoot::Project:
            schema["$ref"] = "#/definitions/project";
            break;
        case SchemaRoot::Scene:
            schema["$ref"] = "#/definitions/scene";
            break;
    }
    return schema;
}

}  // namespace waymark
