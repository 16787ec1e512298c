#pragma once
// An interface document: the tree of named interface elements at and below its object (each
// element an object with a ScreenRect, named by the object's name). Components find elements by
// name and read and set their inline opacity, rotation and scale.

#include <string_view>

#include "waymark/core/Component.h"
#include "waymark/core/Math.h"

namespace waymark {

class ScreenRect;

class InterfaceDocument : public Component {
public:
    /// The document's own element (the ScreenRect on its object), or nullptr.
    ScreenRect* root() const;
    /// The first element, depth first from the document's object (itself included, hidden
    /// elements too), whose name equals `name`; nullptr when none has it.
    ScreenRect* Find(std::string_view name) const;

    static float Opacity(const ScreenRect& element);
    static void SetOpacity(ScreenRect& element, float opacity);
    static float Rotation(const ScreenRect& element);
    static void SetRotation(ScreenRect& element, float degrees);
    static Vec2 Scale(const ScreenRect& element);
    static void SetScale(ScreenRect& element, Vec2 scale);
};

}  // namespace waymark
