/*
 * Works out where an interface element lies on the screen, which of two elements is on top and how
 * opaque one is. Nothing is cached: bounds are derived on each call from anchors, pivot, transform
 * and the parent element's bounds, so a query climbs the chain of parent elements. min and max
 * rest on pivotPosition and scaledSize, and Contains and IsAbove serve the pointer system's hit
 * test. The element is registered with that system while enabled.
 */
#include "waymark/ui/ScreenRect.h"

#include <array>

#include "waymark/input/InputSystem.h"
#include "waymark/ui/PointerSystem.h"

namespace waymark {

WAYMARK_COMPONENT(ScreenRect, "ScreenRect") {
    type.Summary(
        "A rectangle of the screen that an interface element covers and that takes pointer "
        "presses.");
    type.Field<&ScreenRect::size>("size").Doc(
        "Width and height in pixels; added to the stretched length where the anchors differ.");
    type.Field<&ScreenRect::pivot>("pivot").Doc(
        "The point of the rectangle placed at the anchor: (0, 0) bottom-left, (1, 1) top-right.");
    type.Field<&ScreenRect::sortOrder>("sortOrder")
        .Doc("Drawing order: higher is on top; equal orders follow the hierarchy.");
    type.Field<&ScreenRect::raycastTarget>("raycastTarget")
        .Doc("Whether the element takes pointer presses.");
    type.Field<&ScreenRect::anchorMin>("anchorMin").Range(0, 1)
        .Doc("Lower-left anchor in the parent element (or the screen), 0 to 1 on each axis.");
    type.Field<&ScreenRect::anchorMax>("anchorMax").Range(0, 1)
        .Doc("Upper-right anchor; equal to anchorMin places the element, different stretches it.");
    type.Field<&ScreenRect::opacity>("opacity").Range(0, 1).Doc(
        "Inline opacity, 0 transparent to 1 opaque, multiplied into the elements below.");
    type.Field<&ScreenRect::rotation>("rotation")
        .Doc("Inline rotation in degrees about the element's centre, counter-clockwise.");
    type.Field<&ScreenRect::scale>("scale").Doc(
        "Inline scale about the element's centre, drawn only.");
    type.Operation<&ScreenRect::SetVisible>("SetVisible")
        .Doc("Shows (true) or hides (false) the element and everything below it.");
}

int32_t ScreenRect::effectiveSortOrder() const {
    // Orders add up along the parents: a child with 1 in a parent with 10 counts as 11 and lies
    // above a separate element with 5, while a child with -1 counts as 9 and lies beneath its own
    // parent.
    int32_t order = sortOrder;
    for (const ScreenRect* p = parentRect(); p; p = p->parentRect())
        order += p->sortOrder;
    return order;
}

void ScreenRect::SetVisible(bool visible) {
    object().SetActive(visible);
}

ScreenRect* ScreenRect::parentRect() const {
    const Transform* p = transform().parent();
    // Looks at the direct parent object alone. With a plain object in between, the element is
    // anchored to the screen and inherits neither sort order nor opacity.
    return p ? p->object().GetComponent<ScreenRect>() : nullptr;
}

namespace {

// The rectangle anchors are measured in: the parent element's, or the whole screen.
void ParentArea(const ScreenRect& r, const ScreenRect* parent, Vec2& origin, Vec2& extent) {
    if (parent) {
        origin = parent->min();
        extent = parent->max() - origin;
    } else {
        origin = Vec2(0.f);
        const InputSystem* input = r.world().GetSystem<InputSystem>();
        // Without an input system there is no screen size to ask for, so a screen of 1280 by 720
        // is assumed.
        extent = input ? input->screenSize() : Vec2(1280.f, 720.f);
    }
}

}  // namespace

Vec2 ScreenRect::scaledSize() const {
    Vec2 s = size;
    if (anchorMin.x != anchorMax.x || anchorMin.y != anchorMax.y) {
        Vec2 origin, extent;
        ParentArea(*this, parentRect(), origin, extent);
        // A stretched axis adds its share of the parent to size, which may be negative to leave a
        // margin: -20 with anchors 0 and 1 in a parent 800 wide gives 780, before the object's
        // scale is applied.
        if (anchorMin.x != anchorMax.x) s.x += (anchorMax.x - anchorMin.x) * extent.x;
        if (anchorMin.y != anchorMax.y) s.y += (anchorMax.y - anchorMin.y) * extent.y;
    }
    const Vec3 k = transform().lossyScale();
    return s * Vec2(k.x, k.y);
}

Vec2 ScreenRect::pivotPosition() const {
    const ScreenRect* parent = parentRect();
    Vec2 origin, extent;
    ParentArea(*this, parent, origin, extent);
    // Where the anchors differ, the pivot picks the point between them: anchors 0.2 and 0.6 with
    // pivot 0.5 give 0.4, which is 320 pixels into a parent 800 wide. Equal anchors give the
    // anchor itself.
    const Vec2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
    Vec3 offset = transform().position();
    // A child's offset is measured from its parent object, so that moving, turning or scaling the
    // parent carries the child along as before anchors existed.
    if (parent) offset -= parent->transform().position();
    return origin + anchor * extent + Vec2(offset.x, offset.y);
}

Vec2 ScreenRect::min() const {
    // With a negative scale this is the higher corner: a width of 100 scaled by -1 about a pivot
    // of 0.5 puts min 50 to the right of the pivot and max 50 to the left.
    return pivotPosition() - pivot * scaledSize();
}

Vec2 ScreenRect::max() const {
    return min() + scaledSize();
}

float ScreenRect::effectiveOpacity() const {
    float a = opacity;
    for (const ScreenRect* p = parentRect(); p; p = p->parentRect())
        a *= p->opacity;
    return a;
}

bool ScreenRect::Contains(Vec2 q) const {
    // The edges belong to the rectangle, so two elements that touch both contain a point on the
    // shared edge and IsAbove decides between them.
    const Vec2 a = min(), b = max();
    // A negative scale flips the rectangle; containment does not care.
    return q.x >= std::min(a.x, b.x) && q.x <= std::max(a.x, b.x) && q.y >= std::min(a.y, b.y) &&
           q.y <= std::max(a.y, b.y);
}

namespace {

// Sibling indices from the root down, and the root's creation order; no allocation.
struct HierarchyKey {
    uint64_t root = 0;
    std::array<size_t, 32> path{};
    int depth = 0;
};

HierarchyKey KeyOf(const Transform& t) {
    std::array<const Transform*, 64> chain{};
    int n = 0;
    for (const Transform* p = &t; p && n < 64; p = p->parent())
        chain[n++] = p;
    HierarchyKey k;
    // The chain was gathered upwards, so its last entry is the root. The path is then filled from
    // the root's child downwards, as two paths can be compared only from the top, and holds at
    // most 32 levels.
    k.root = chain[n - 1]->object().creationOrder();
    for (int i = n - 2; i >= 0 && k.depth < 32; --i)
        k.path[k.depth++] = chain[i]->siblingIndex();
    return k;
}

}  // namespace

bool ScreenRect::IsAbove(const ScreenRect& other) const {
    const int32_t mine = effectiveSortOrder(), theirs = other.effectiveSortOrder();
    if (mine != theirs) return mine > theirs;
    const HierarchyKey a = KeyOf(transform()), b = KeyOf(other.transform());
    // A root created later lies on top. Below a common root the first differing sibling index
    // decides, whatever the depth: path 0, 2 is above path 0, 1, 5. An element is never above
    // itself, which sorting with this test requires.
    if (a.root != b.root) return a.root > b.root;
    for (int i = 0; i < a.depth && i < b.depth; ++i)
        if (a.path[i] != b.path[i]) return a.path[i] > b.path[i];
    // One is an ancestor of the other: the child is drawn over its parent.
    return a.depth > b.depth;
}

void ScreenRect::OnEnable() {
    world().EnsureSystem<PointerSystem>().Add(*this);
}

void ScreenRect::OnDisable() {
    if (PointerSystem* p = world().GetSystem<PointerSystem>()) p->Remove(*this);
}

}  // namespace waymark
