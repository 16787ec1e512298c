/*
 * Finds interface elements by object name and reads or writes an element's opacity, rotation and
 * scale. The setters store values unchecked; InterfacePainter limits the final opacity when it
 * packs a colour.
 */
#include "waymark/ui/InterfaceDocument.h"

#include "waymark/core/SceneObject.h"
#include "waymark/ui/ScreenRect.h"

namespace waymark {

WAYMARK_COMPONENT(InterfaceDocument, "InterfaceDocument") {
    type.Summary(
        "An interface document: the named elements (objects with a ScreenRect) at and below its "
        "object.");
}

ScreenRect* InterfaceDocument::root() const {
    return GetComponent<ScreenRect>();
}

namespace {

// Searches depth first, the object before its children and children in order, so the first of
// several equal names wins. Objects about to be destroyed are skipped with their whole subtree.
ScreenRect* FindNamed(const SceneObject& o, std::string_view name) {
    if (o.destroyPending()) return nullptr;
    // A matching name without a ScreenRect does not end the search; it goes on among the children.
    if (o.name() == name)
        if (auto* r = o.GetComponent<ScreenRect>()) return r;
    const Transform& t = o.transform();
    for (size_t i = 0; i < t.childCount(); ++i)
        if (ScreenRect* r = FindNamed(t.GetChild(i)->object(), name)) return r;
    return nullptr;
}

}  // namespace

ScreenRect* InterfaceDocument::Find(std::string_view name) const {
    return FindNamed(object(), name);
}

float InterfaceDocument::Opacity(const ScreenRect& e) {
    return e.opacity;
}
void InterfaceDocument::SetOpacity(ScreenRect& e, float opacity) {
    e.opacity = opacity;
}
float InterfaceDocument::Rotation(const ScreenRect& e) {
    return e.rotation;
}
void InterfaceDocument::SetRotation(ScreenRect& e, float degrees) {
    e.rotation = degrees;
}
Vec2 InterfaceDocument::Scale(const ScreenRect& e) {
    return e.scale;
}
void InterfaceDocument::SetScale(ScreenRect& e, Vec2 scale) {
    e.scale = scale;
}

}  // namespace waymark
