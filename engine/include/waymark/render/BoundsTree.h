#pragma once
// The boxes culling walks instead of every item: a tree of the items that stay put (built top
// down, a few items to a leaf) and, apart, a short list of those added or moved since it was
// built, which every query tests in turn. A query visits only the branches its volume reaches.
// An item that moves within its leaf's box stays in the tree; one that leaves it joins the list.
// The tree is built again once the list, or the items gone from the tree, grow to a fair share
// of it, so that what a frame pays follows what is in view and what moved.

#include <cstdint>
#include <vector>

#include "waymark/core/Assert.h"
#include "waymark/render/Mesh.h"

namespace waymark {

class BoundsTree {
public:
    static constexpr int32_t kNone = -1;

    /// Adds an item with its box (which must be valid); returns the id that names it.
    int32_t Insert(const Bounds& box, void* item);
    /// Removes an item.
    void Remove(int32_t id);
    /// Gives an item a new box.
    void Move(int32_t id, const Bounds& box);
    /// Builds the tree again when enough has changed since it was built (or always, `force`).
    void Flush(bool force = false);

    /// An item's box and the item.
    Bounds box(int32_t id) const { return Box(At(id)); }
    void* item(int32_t id) const { return At(id).item; }
    /// Number of items.
    size_t size() const { return count_; }
    /// Number of items tested one by one outside the tree (added or moved since it was built).
    size_t loose() const { return loose_.size(); }
    /// Levels of branches from the root of the tree to its deepest leaf (0 for an empty tree).
    int height() const { return height_; }

    /// Calls `visit(id)` for every item whose box `view.Intersects`, in no promised order.
    template <class Visit>
    void Query(const Frustum& view, Visit&& visit) const;
    /// Depth first: `enter(lo, hi)` says whether a branch (or an item) whose box spans lo..hi is
    /// worth visiting; `visit(id)` sees each item entered.
    template <class Enter, class Visit>
    void Walk(Enter&& enter, Visit&& visit) const;

private:
    struct Entry {
        Vec3 lo{0.f}, hi{0.f};
        void* item = nullptr;  // nullptr: gone from the tree since it was built
        int32_t id = kNone;
        int32_t leaf = kNone;  // the tree's leaf holding it; kNone or kMoved in the loose list
    };
    // Leaves hold entries [first, first + count); a branch's first child follows it and
    // `first` is its second child.
    struct Node {
        Vec3 lo{0.f}, hi{0.f};
        int32_t first = 0;
        int32_t count = 0;  // 0 for a branch
    };
    static constexpr int kLeafSize = 8;
    static constexpr int kMaxDepth = 96;
    static constexpr uint32_t kLooseBit = 0x80000000u;
    static constexpr int32_t kMoved = -2;  // a loose entry moved since the last Flush

    static Bounds Box(const Entry& e) {
        Bounds b;
        b.min = e.lo;
        b.max = e.hi;
        b.valid = true;
        return b;
    }
    // An id's entry: where_ holds an index into tree_ or, with kLooseBit, into loose_.
    const Entry& At(int32_t id) const {
        const uint32_t w = where_[id];
        return w & kLooseBit ? loose_[w & ~kLooseBit] : tree_[w];
    }
    void Rebuild();
    int32_t Build(int32_t begin, int32_t end, int depth);

    std::vector<Entry> tree_;
    std::vector<Entry> loose_;
    std::vector<Node> nodes_;
    std::vector<uint32_t> where_;  // by id; the next free id while free
    int32_t freeId_ = kNone;
    size_t count_ = 0;
    size_t gone_ = 0;  // entries of tree_ whose item left
    int height_ = 0;
};

template <class Enter, class Visit>
void BoundsTree::Walk(Enter&& enter, Visit&& visit) const {
    if (!nodes_.empty()) {
        int32_t stack[kMaxDepth + 2];
        int top = 0;
        stack[top++] = 0;
        while (top > 0) {
            const int32_t i = stack[--top];
            const Node& n = nodes_[i];
            if (!enter(n.lo, n.hi)) continue;
            if (n.count == 0) {
                stack[top++] = n.first;
                stack[top++] = i + 1;
                continue;
            }
            for (int32_t k = n.first; k < n.first + n.count; ++k) {
                const Entry& e = tree_[k];
                if (e.item && enter(e.lo, e.hi)) visit(e.id);
            }
        }
    }
    for (const Entry& e : loose_)
        if (enter(e.lo, e.hi)) visit(e.id);
}

template <class Visit>
void BoundsTree::Query(const Frustum& view, Visit&& visit) const {
    if (!nodes_.empty()) {
        // Each entry carries the planes its branch may still cross: below a box wholly inside a
        // plane nothing needs testing against that plane again.
        struct Pending {
            int32_t node;
            uint32_t planes;
        };
        Pending stack[kMaxDepth + 2];
        int top = 0;
        stack[top++] = {0, 0x3fu};
        while (top > 0) {
            const Pending p = stack[--top];
            const Node& n = nodes_[p.node];
            uint32_t planes = p.planes;
            if (planes) {
                const Vec3 c = (n.lo + n.hi) * 0.5f, ext = (n.hi - n.lo) * 0.5f;
                bool outside = false;
                for (int i = 0; i < 6; ++i) {
                    if (!(planes & (1u << i))) continue;
                    const Vec4& plane = view.planes[i];
                    const Vec3 normal(plane);
                    const float d = glm::dot(normal, c) + plane.w;
                    const float r = glm::dot(glm::abs(normal), ext);
                    if (d + r < 0.f) {
                        outside = true;
                        break;
                    }
                    if (d - r > 0.f) planes &= ~(1u << i);
                }
                if (outside) continue;
            }
            if (n.count == 0) {
                stack[top++] = {n.first, planes};
                stack[top++] = {p.node + 1, planes};
                continue;
            }
            // The item's own box decides, tested as culling always tests it.
            for (int32_t k = n.first; k < n.first + n.count; ++k) {
                const Entry& e = tree_[k];
                if (e.item && view.Intersects(Box(e))) visit(e.id);
            }
        }
    }
    for (const Entry& e : loose_)
        if (view.Intersects(Box(e))) visit(e.id);
}

}  // namespace waymark
