#include "waymark/ui/ScreenRect.h"

#include <array>

#include "waymark/ui/PointerSystem.h"

namespace waymark {

WAYMARK_COMPONENT(ScreenRect, "ScreenRect") {
    type.Field<&ScreenRect::size>("size");
    type.Field<&ScreenRect::pivot>("pivot");
    type.Field<&ScreenRect::sortOrder>("sortOrder");
    type.Field<&ScreenRect::raycastTarget>("raycastTarget");
}

Vec2 ScreenRect::min() const {
    const Vec3 p = transform().position();
    const Vec3 s = transform().lossyScale();
    return Vec2(p.x, p.y) - pivot * size * Vec2(s.x, s.y);
}

Vec2 ScreenRect::max() const {
    const Vec3 s = transform().lossyScale();
    return min() + size * Vec2(s.x, s.y);
}

bool ScreenRect::Contains(Vec2 q) const {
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
    k.root = chain[n - 1]->object().creationOrder();
    for (int i = n - 2; i >= 0 && k.depth < 32; --i)
        k.path[k.depth++] = chain[i]->siblingIndex();
    return k;
}

}  // namespace

bool ScreenRect::IsAbove(const ScreenRect& other) const {
    if (sortOrder != other.sortOrder) return sortOrder > other.sortOrder;
    const HierarchyKey a = KeyOf(transform()), b = KeyOf(other.transform());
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
