#pragma once
// A watched value, "Object.Component.field": a designer field (or run-time state) of the first
// component of that type on the object at that path, or the object's place through the
// pseudo-component `Transform` (position, localPosition, rotation, localRotation, localScale).
// `waymark run --watch` logs each change of one; the console draws them in a corner. The
// component type and the field are checked when the watch is made; the object is looked up as
// frames come, so a watch may wait for a scene that loads later and outlives one that unloads.

#include <cstdint>
#include <string>
#include <string_view>

#include "waymark/core/Ref.h"
#include "waymark/core/Result.h"

namespace waymark {

class Component;
class SceneObject;
class World;
struct FieldInfo;
struct TypeInfo;

class FieldWatch {
public:
    /// The name of the pseudo-component of an object's place.
    static constexpr std::string_view kTransform = "Transform";
    /// The fields of kTransform.
    static constexpr std::string_view kTransformFields[] = {"position", "localPosition", "rotation",
                                                            "localRotation", "localScale"};

    /// Reads "Object.Component.field" (the object's path may hold dots: the last two dots part
    /// it); false with the problem in `error` for a malformed text, an unknown component type or
    /// field.
    static Result Parse(std::string_view text, FieldWatch& out);

    /// "Object.Component.field", as given.
    const std::string& name() const { return name_; }
    const std::string& objectPath() const { return path_; }

    /// Reads the value now into `text` (as level data writes values, "(0, 1.5, 2)", "true",
    /// "\"Open\""); when the object or its component is not there, a sentence saying so.
    /// Returns true when the text differs from the last sample's (the first sample always does).
    bool Sample(World& world);
    /// The text of the last sample.
    const std::string& text() const { return text_; }
    /// False while the object or its component is missing.
    bool present() const { return present_; }
    /// Frames sampled since the value last changed.
    uint64_t framesSinceChange() const { return sinceChange_; }

    /// The log line of the last sample: "Watch Door.DoorSystem.isOpen: true".
    std::string LogLine() const;

private:
    Component* Target(World& world);
    SceneObject* Object(World& world);

    std::string name_;
    std::string path_;
    const TypeInfo* type_ = nullptr;    // null for the Transform pseudo-component
    const FieldInfo* field_ = nullptr;  // null for the Transform pseudo-component
    int transformField_ = -1;           // index into kTransformFields
    Ref<SceneObject> object_;
    Ref<Component> component_;
    std::string text_;
    bool sampled_ = false;
    bool present_ = false;
    uint64_t sinceChange_ = 0;
};

}  // namespace waymark
