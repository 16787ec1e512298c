#include "waymark/render/BoundsTree.h"

#include <algorithm>
#include <limits>

namespace waymark {

namespace {

// Half the surface of a box: what a branch costs a query that reaches its parent.
float HalfArea(Vec3 lo, Vec3 hi) {
    const Vec3 d = hi - lo;
    return d.x * d.y + d.y * d.z + d.z * d.x;
}

}  // namespace

int32_t BoundsTree::Allocate() {
    if (free_ == kNone) {
        nodes_.emplace_back();
        return static_cast<int32_t>(nodes_.size() - 1);
    }
    const int32_t n = free_;
    free_ = nodes_[n].parent;
    nodes_[n] = Node{};
    return n;
}

void BoundsTree::Free(int32_t n) {
    nodes_[n].parent = free_;
    nodes_[n].height = -1;
    nodes_[n].item = nullptr;
    free_ = n;
}

int32_t BoundsTree::Insert(const Bounds& box, void* item, float margin, bool deferred) {
    WAYMARK_ASSERT(box.valid, "a bounds tree holds valid boxes only");
    const int32_t leaf = Allocate();
    Node& n = nodes_[leaf];
    n.exact = box;
    n.lo = box.min - Vec3(margin);
    n.hi = box.max + Vec3(margin);
    n.item = item;
    ++leafCount_;
    if (deferred) {
        n.deferred = true;
        deferred_.push_back(leaf);
    } else {
        Link(leaf);
    }
    return leaf;
}

void BoundsTree::Remove(int32_t leaf) {
    WAYMARK_ASSERT(nodes_[leaf].leaf() && nodes_[leaf].height == 0, "not a leaf of this tree");
    if (nodes_[leaf].deferred)
        std::erase(deferred_, leaf);
    else
        Unlink(leaf);
    --leafCount_;
    Free(leaf);
}

void BoundsTree::Move(int32_t leaf, const Bounds& box, float margin) {
    WAYMARK_ASSERT(box.valid, "a bounds tree holds valid boxes only");
    Node& n = nodes_[leaf];
    n.exact = box;
    if (glm::all(glm::greaterThanEqual(box.min, n.lo)) &&
        glm::all(glm::lessThanEqual(box.max, n.hi)))
        return;
    n.lo = box.min - Vec3(margin);
    n.hi = box.max + Vec3(margin);
    if (n.deferred) return;
    Unlink(leaf);
    Link(leaf);
}

void BoundsTree::Flush() {
    if (deferred_.empty()) return;
    const size_t linked = leafCount_ - deferred_.size();
    if (deferred_.size() < 64 || deferred_.size() < linked / 4) {
        for (int32_t leaf : deferred_) {
            nodes_[leaf].deferred = false;
            Link(leaf);
        }
        deferred_.clear();
        return;
    }
    // Many at once: every leaf again, branches built top down.
    scratch_.clear();
    scratch_.reserve(leafCount_);
    for (size_t i = 0; i < nodes_.size(); ++i) {
        Node& n = nodes_[i];
        if (n.height < 0) continue;
        if (n.leaf()) {
            n.deferred = false;
            scratch_.push_back(static_cast<int32_t>(i));
        } else {
            Free(static_cast<int32_t>(i));
        }
    }
    deferred_.clear();
    root_ = Build(scratch_.data(), scratch_.data() + scratch_.size());
    nodes_[root_].parent = kNone;
}

int32_t BoundsTree::Build(int32_t* begin, int32_t* end) {
    if (end - begin == 1) return *begin;
    // Split at the median of the centres along the axis where they spread most.
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (int32_t* i = begin; i != end; ++i) {
        const Vec3 c = nodes_[*i].lo + nodes_[*i].hi;
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    const Vec3 spread = hi - lo;
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0
                     : spread.y >= spread.z                       ? 1
                                                                  : 2;
    int32_t* mid = begin + (end - begin) / 2;
    std::nth_element(begin, mid, end, [this, axis](int32_t a, int32_t b) {
        return nodes_[a].lo[axis] + nodes_[a].hi[axis] < nodes_[b].lo[axis] + nodes_[b].hi[axis];
    });
    const int32_t left = Build(begin, mid);
    const int32_t right = Build(mid, end);
    const int32_t n = Allocate();
    Node& node = nodes_[n];
    node.child1 = left;
    node.child2 = right;
    nodes_[left].parent = n;
    nodes_[right].parent = n;
    Refit(n);
    return n;
}

void BoundsTree::Refit(int32_t i) {
    Node& n = nodes_[i];
    const Node& a = nodes_[n.child1];
    const Node& b = nodes_[n.child2];
    n.lo = glm::min(a.lo, b.lo);
    n.hi = glm::max(a.hi, b.hi);
    n.height = 1 + std::max(a.height, b.height);
}

void BoundsTree::Link(int32_t leaf) {
    if (root_ == kNone) {
        root_ = leaf;
        nodes_[leaf].parent = kNone;
        return;
    }
    // The sibling that grows the tree's surface least, the way down paying for each parent that
    // has to grow to take the new box.
    const Vec3 lo = nodes_[leaf].lo, hi = nodes_[leaf].hi;
    int32_t at = root_;
    while (!nodes_[at].leaf()) {
        const Node& n = nodes_[at];
        const float area = HalfArea(n.lo, n.hi);
        const float combined = HalfArea(glm::min(n.lo, lo), glm::max(n.hi, hi));
        const float here = 2.f * combined;
        const float inherited = 2.f * (combined - area);
        auto costOf = [&](int32_t c) {
            const Node& child = nodes_[c];
            const float grown = HalfArea(glm::min(child.lo, lo), glm::max(child.hi, hi));
            return (child.leaf() ? grown : grown - HalfArea(child.lo, child.hi)) + inherited;
        };
        const float cost1 = costOf(n.child1), cost2 = costOf(n.child2);
        if (here < cost1 && here < cost2) break;
        at = cost1 < cost2 ? n.child1 : n.child2;
    }
    const int32_t sibling = at;
    const int32_t oldParent = nodes_[sibling].parent;
    const int32_t parent = Allocate();
    nodes_[parent].parent = oldParent;
    nodes_[parent].child1 = sibling;
    nodes_[parent].child2 = leaf;
    nodes_[sibling].parent = parent;
    nodes_[leaf].parent = parent;
    Refit(parent);
    if (oldParent == kNone) {
        root_ = parent;
    } else {
        Node& p = nodes_[oldParent];
        (p.child1 == sibling ? p.child1 : p.child2) = parent;
    }
    for (int32_t i = oldParent; i != kNone; i = nodes_[i].parent) {
        i = Balance(i);
        Refit(i);
    }
}

void BoundsTree::Unlink(int32_t leaf) {
    if (leaf == root_) {
        root_ = kNone;
        return;
    }
    const int32_t parent = nodes_[leaf].parent;
    const int32_t grand = nodes_[parent].parent;
    const int32_t sibling =
        nodes_[parent].child1 == leaf ? nodes_[parent].child2 : nodes_[parent].child1;
    nodes_[leaf].parent = kNone;
    Free(parent);
    nodes_[sibling].parent = grand;
    if (grand == kNone) {
        root_ = sibling;
        return;
    }
    Node& g = nodes_[grand];
    (g.child1 == parent ? g.child1 : g.child2) = sibling;
    for (int32_t i = grand; i != kNone; i = nodes_[i].parent) {
        i = Balance(i);
        Refit(i);
    }
}

// Lifts the taller grandchild branch when one child is more than one level deeper than the
// other; returns the node now standing where `a` stood.
int32_t BoundsTree::Balance(int32_t a) {
    Node& A = nodes_[a];
    if (A.leaf() || A.height < 2) return a;
    const int32_t b = A.child1, c = A.child2;
    const int32_t balance = nodes_[c].height - nodes_[b].height;
    if (balance >= -1 && balance <= 1) return a;
    // `up` is the deeper child; it takes a's place, a keeps the other child and the shallower
    // of up's children.
    const bool rightDeep = balance > 1;
    const int32_t up = rightDeep ? c : b;
    Node& U = nodes_[up];
    const int32_t f = U.child1, g = U.child2;
    U.child1 = a;
    U.parent = A.parent;
    A.parent = up;
    if (U.parent == kNone) {
        root_ = up;
    } else {
        Node& p = nodes_[U.parent];
        (p.child1 == a ? p.child1 : p.child2) = up;
    }
    const bool fDeeper = nodes_[f].height > nodes_[g].height;
    const int32_t keep = fDeeper ? f : g, give = fDeeper ? g : f;
    U.child2 = keep;
    (rightDeep ? A.child2 : A.child1) = give;
    nodes_[give].parent = a;
    Refit(a);
    Refit(up);
    return up;
}

}  // namespace waymark
