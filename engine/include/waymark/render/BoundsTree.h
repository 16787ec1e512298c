#pragma once
// A tree of boxes that culling walks instead of every item: each leaf holds an item's exact world
// box inside a looser one, so that an item moving a little leaves the tree as it was, and a query
// visits only the branches its volume reaches. Inserting, moving and removing an item cost the
// depth of the tree; many inserts at once (a level's load) build the tree in one pass.
//
// The tree keeps itself balanced (rotations as leaves come and go), so its depth stays near the
// logarithm of its size whatever the order items arrive in: level files list objects in rows.

#include <cstdint>
#include <vector>

#include "waymark/core/Assert.h"
#include "waymark/render/Mesh.h"

namespace waymark {

class BoundsTree {
public:
    static constexpr int32_t kNone = -1;

    /// Adds an item with its exact box (which must be valid), held inside a box grown by `margin`
    /// on every side; returns the leaf that stands for it. `deferred` leaves join the tree at the
    /// next Flush, all together.
    int32_t Insert(const Bounds& box, void* item, float margin, bool deferred = false);
    /// Removes a leaf (linked or deferred).
    void Remove(int32_t leaf);
    /// Gives a leaf a new exact box; the tree changes only when the box leaves the looser one,
    /// which is then grown by `margin` around the new box.
    void Move(int32_t leaf, const Bounds& box, float margin);
    /// Links the deferred leaves: one by one when they are few, else by building the whole tree
    /// again from all its leaves.
    void Flush();

    const Bounds& box(int32_t leaf) const { return nodes_[leaf].exact; }
    void* item(int32_t leaf) const { return nodes_[leaf].item; }
    /// Number of items, deferred ones included.
    size_t size() const { return leafCount_; }
    /// Longest path from the root to a leaf (0 for one leaf or none).
    int height() const { return root_ == kNone ? 0 : nodes_[root_].height; }

    /// Calls `visit(leaf)` for every linked leaf whose exact box `view.Intersects`, in no promised
    /// order.
    template <class Visit>
    void Query(const Frustum& view, Visit&& visit) const;
    /// Depth first over the linked leaves: `enter(lo, hi)` says whether the branch whose loose
    /// box spans lo..hi is worth visiting; `visit(leaf)` sees each leaf reached.
    template <class Enter, class Visit>
    void Walk(Enter&& enter, Visit&& visit) const;

private:
    struct Node {
        Vec3 lo{0.f}, hi{0.f};   // the loose box: contains every box below it
        Bounds exact;            // leaves only
        void* item = nullptr;    // leaves only
        int32_t parent = kNone;  // next free node while free
        int32_t child1 = kNone, child2 = kNone;
        int32_t height = 0;  // 0 for a leaf; -1 while free
        bool deferred = false;
        bool leaf() const { return child1 == kNone; }
    };
    // Deeper than any balanced tree of 2^32 leaves gets.
    static constexpr int kMaxDepth = 96;

    int32_t Allocate();
    void Free(int32_t node);
    void Link(int32_t leaf);
    void Unlink(int32_t leaf);
    int32_t Balance(int32_t a);
    void Refit(int32_t node);
    int32_t Build(int32_t* begin, int32_t* end);

    std::vector<Node> nodes_;
    int32_t root_ = kNone;
    int32_t free_ = kNone;
    size_t leafCount_ = 0;
    std::vector<int32_t> deferred_;
    std::vector<int32_t> scratch_;
};

template <class Enter, class Visit>
void BoundsTree::Walk(Enter&& enter, Visit&& visit) const {
    if (root_ == kNone) return;
    int32_t stack[kMaxDepth + 2];
    int top = 0;
    stack[top++] = root_;
    while (top > 0) {
        const Node& n = nodes_[stack[--top]];
        if (!enter(n.lo, n.hi)) continue;
        if (n.leaf()) {
            visit(static_cast<int32_t>(&n - nodes_.data()));
            continue;
        }
        WAYMARK_ASSERT(top + 2 <= kMaxDepth + 2, "bounds tree deeper than it can be");
        stack[top++] = n.child2;
        stack[top++] = n.child1;
    }
}

template <class Visit>
void BoundsTree::Query(const Frustum& view, Visit&& visit) const {
    if (root_ == kNone) return;
    // Each entry carries the planes its branch may still cross: below a box wholly inside a
    // plane nothing needs testing against that plane again.
    struct Entry {
        int32_t node;
        uint32_t planes;
    };
    Entry stack[kMaxDepth + 2];
    int top = 0;
    stack[top++] = {root_, 0x3fu};
    while (top > 0) {
        const Entry e = stack[--top];
        const Node& n = nodes_[e.node];
        if (n.leaf()) {
            // The exact box decides, tested as culling always tests it.
            if (view.Intersects(n.exact)) visit(e.node);
            continue;
        }
        uint32_t planes = e.planes;
        if (planes) {
            const Vec3 c = (n.lo + n.hi) * 0.5f, ext = (n.hi - n.lo) * 0.5f;
            bool outside = false;
            for (int i = 0; i < 6; ++i) {
                if (!(planes & (1u << i))) continue;
                const Vec4& p = view.planes[i];
                const Vec3 normal(p);
                const float d = glm::dot(normal, c) + p.w, r = glm::dot(glm::abs(normal), ext);
                if (d + r < 0.f) {
                    outside = true;
                    break;
                }
                if (d - r > 0.f) planes &= ~(1u << i);
            }
            if (outside) continue;
        }
        WAYMARK_ASSERT(top + 2 <= kMaxDepth + 2, "bounds tree deeper than it can be");
        stack[top++] = {n.child2, planes};
        stack[top++] = {n.child1, planes};
    }
}

}  // namespace waymark
