/*
 * Follows one field of one component by name and keeps its current value as text. Parse checks the
 * type and field names once and stores what they resolve to, but the object is looked up only when
 * Sample runs, so a watch can be made before its object exists and picks it up again after it was
 * destroyed. Sample goes through Object and Target, which cache what they find, and compares the
 * new text with the last one. Its result tells the caller whether the text changed, and LogLine
 * words that text for the log.
 */
#include "waymark/console/FieldWatch.h"

#include <cstdio>

#include "waymark/core/Component.h"
#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"
#include "waymark/core/Transform.h"
#include "waymark/core/World.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

namespace {

// Places read as `where` lines do: two decimals, so that a body at rest does not log its
// rounding noise every frame.
std::string VectorText(Vec3 v, const char* format) {
    char text[96];
    std::snprintf(text, sizeof text, format, static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return text;
}

std::string TransformText(const Transform& t, int field) {
    // The cases are indices into kTransformFields, set by Parse, so both have to keep the same
    // order. Rotations are shown as Euler angles in degrees.
    switch (field) {
        case 0:
            return VectorText(t.position(), "(%.2f, %.2f, %.2f)");
        case 1:
            return VectorText(t.localPosition(), "(%.2f, %.2f, %.2f)");
        case 2:
            return VectorText(math::EulerAngles(t.rotation()), "(%.1f, %.1f, %.1f)");
        case 3:
            return VectorText(t.localEulerAngles(), "(%.1f, %.1f, %.1f)");
        default:
            return VectorText(t.localScale(), "(%.2f, %.2f, %.2f)");
    }
}

}  // namespace

Result FieldWatch::Parse(std::string_view text, FieldWatch& out) {
    const size_t last = text.rfind('.');
    // Splits at the last two dots, so the path itself may contain dots: "A.B.Light.color" gives
    // path "A.B", type "Light" and field "color". The test for last == 0 keeps last - 1 from
    // wrapping around. Empty parts, as in ".Light.color", "A..color" or "A.Light.", are refused
    // below.
    const size_t middle = last == std::string_view::npos || last == 0 ? std::string_view::npos
                                                                      : text.rfind('.', last - 1);
    if (middle == std::string_view::npos || middle == 0 || last == middle + 1 ||
        last + 1 >= text.size()) {
        return Result::Fail(
            Concat("expected Object.Component.field (such as Player.Transform.position), got \"",
                   text, "\""));
    }
    // Built in a local and moved to `out` only on success, so a failed Parse leaves the caller's
    // watch as it was.
    FieldWatch w;
    w.name_ = std::string(text);
    w.path_ = std::string(text.substr(0, middle));
    const std::string_view typeName = text.substr(middle + 1, last - middle - 1);
    const std::string_view fieldName = text.substr(last + 1);
    // Transform is handled apart from the registered types. Its watch leaves type_ null, which is
    // how Sample recognizes it.
    if (typeName == kTransform) {
        std::vector<std::string> names;
        for (size_t i = 0; i < std::size(kTransformFields); ++i) {
            names.emplace_back(kTransformFields[i]);
            if (kTransformFields[i] == fieldName) w.transformField_ = static_cast<int>(i);
        }
        if (w.transformField_ < 0) {
            const std::string near = TypeRegistry::Nearest(fieldName, names);
            return Result::Fail(Concat("Transform has no field \"", fieldName, "\"",
                                       near.empty()
                                           ? Concat("; it has position, localPosition, rotation, "
                                                    "localRotation and localScale")
                                           : Concat("; did you mean \"", near, "\"?")));
        }
        out = std::move(w);
        return Result::Ok();
    }
    w.type_ = TypeRegistry::Get().Find(typeName);
    if (!w.type_) {
        std::vector<std::string> names{std::string(kTransform)};
        for (const TypeInfo* t : TypeRegistry::Get().types())
            names.push_back(t->name);
        const std::string near = TypeRegistry::Nearest(typeName, names);
        return Result::Fail(Concat("unknown component type \"", typeName, "\"",
                                   near.empty() ? "" : Concat("; did you mean \"", near, "\"?")));
    }
    w.field_ = w.type_->FindField(fieldName);
    // An event list is found but refused, with its own wording and no suggestion. Such fields are
    // also kept out of the suggested names.
    if (!w.field_ || w.field_->type->kind == ValueKind::EventList) {
        std::vector<std::string> names;
        for (const FieldInfo& f : w.type_->fields)
            if (f.type->kind != ValueKind::EventList) names.push_back(f.name);
        const std::string near = TypeRegistry::Nearest(fieldName, names);
        return Result::Fail(
            Concat(w.field_ ? "field \"" : "unknown field \"", fieldName, "\" of ", w.type_->name,
                   w.field_ ? " is an event list, which has no value" : "",
                   near.empty() || w.field_ ? "" : Concat("; did you mean \"", near, "\"?")));
    }
    out = std::move(w);
    return Result::Ok();
}

SceneObject* FieldWatch::Object(World& world) {
    SceneObject* o = object_.Get();
    // A cached object is used until it is gone or about to be destroyed; then the path is searched
    // again, on each call while nothing is found. The cached component belonged to the former
    // object, so it is dropped too.
    if (!o || o->destroyPending()) {
        o = world.FindObject(path_);
        object_ = Ref<SceneObject>(o);
        component_.Reset();
    }
    return o;
}

Component* FieldWatch::Target(World& world) {
    SceneObject* o = Object(world);
    if (!o) return nullptr;
    Component* c = component_.Get();
    if (c && !c->destroyPending()) return c;
    c = nullptr;
    // IsA also accepts classes derived from the watched type. With several matches, the first in
    // the object's order is taken.
    for (const auto& each : o->components())
        if (!each->destroyPending() && each->type().IsA(*type_)) {
            c = each.get();
            break;
        }
    component_ = Ref<Component>(c);
    return c;
}

bool FieldWatch::Sample(World& world) {
    std::string now;
    bool present = false;
    if (!type_) {
        if (SceneObject* o = Object(world)) {
            now = TransformText(o->transform(), transformField_);
            present = true;
        } else {
            now = Concat("no object at path \"", path_, "\"");
        }
    } else if (Component* c = Target(world)) {
        now = ValueText(*field_->type, field_->address(c));
        // Target has just refreshed object_, so it tells here whether the component or the whole
        // object is missing.
        present = true;
    } else if (object_.Get()) {
        now = Concat("object \"", path_, "\" has no component ", type_->name);
    } else {
        now = Concat("no object at path \"", path_, "\"");
    }
    // The texts are compared, not the values: a position going from 1.001 to 1.003 reads 1.00 both
    // times and counts as unchanged. The first sample always counts as a change, and so does a
    // target appearing or vanishing, since the message takes the value's place.
    const bool changed = !sampled_ || now != text_;
    sampled_ = true;
    present_ = present;
    if (changed) {
        text_ = std::move(now);
        sinceChange_ = 0;
    } else {
        ++sinceChange_;
    }
    return changed;
}

std::string FieldWatch::LogLine() const {
    return Concat("Watch ", name_, ": ", text_);
}

}  // namespace waymark
