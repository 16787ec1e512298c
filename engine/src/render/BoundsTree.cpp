/*
 * Keeps boxes in a binary tree of nested bounds, with a loose list for entries that are new or
 * have left their leaf. where_ leads from an id to the entry's place: an index into loose_ if
 * kLooseBit is set, otherwise into tree_. Insert, Remove and Move never reshape the tree; they
 * leave holes and loose entries, which Flush gathers into a rebuild once there are enough. A
 * search therefore has to cover loose_ as well and skip entries without an item.
 */
#include "waymark/render/BoundsTree.h"

#include <algorithm>
#include <limits>

namespace waymark {

int32_t BoundsTree::Insert(const Bounds& box, void* item) {
    WAYMARK_ASSERT(box.valid && item, "a bounds tree holds valid boxes of items");
    int32_t id = freeId_;
    if (id == kNone) {
        id = static_cast<int32_t>(where_.size());
        where_.push_back(0);
    } else {
        // For a free id, where_ holds the next free one, so the free list needs no storage of its
        // own.
        freeId_ = static_cast<int32_t>(where_[id]);
    }
    where_[id] = kLooseBit | static_cast<uint32_t>(loose_.size());
    loose_.push_back({box.min, box.max, item, id, kNone});
    ++count_;
    return id;
}

void BoundsTree::Remove(int32_t id) {
    const uint32_t w = where_[id];
    if (w & kLooseBit) {
        const uint32_t i = w & ~kLooseBit;
        // The last entry fills the gap and its where_ slot follows. If it is the removed entry
        // itself, that slot is overwritten below, so the order matters.
        loose_[i] = loose_.back();
        where_[loose_[i].id] = kLooseBit | i;
        loose_.pop_back();
    } else {
        // The hole stays because leaves address tree_ by range; closing it would shift the others.
        tree_[w].item = nullptr;
        ++gone_;
    }
    where_[id] = static_cast<uint32_t>(freeId_);
    freeId_ = id;
    --count_;
}

void BoundsTree::Move(int32_t id, const Bounds& box) {
    WAYMARK_ASSERT(box.valid, "a bounds tree holds valid boxes only");
    const uint32_t w = where_[id];
    if (w & kLooseBit) {
        Entry& e = loose_[w & ~kLooseBit];
        e.lo = box.min;
        e.hi = box.max;
        e.leaf = kMoved;
        return;
    }
    Entry& e = tree_[w];
    const Node& leaf = nodes_[e.leaf];
    if (glm::all(glm::greaterThanEqual(box.min, leaf.lo)) &&
        glm::all(glm::lessThanEqual(box.max, leaf.hi))) {
        // Still inside the leaf's box, and so inside every branch above it.
        e.lo = box.min;
        e.hi = box.max;
        return;
    }
    where_[id] = kLooseBit | static_cast<uint32_t>(loose_.size());
    loose_.push_back({box.min, box.max, e.item, id, kMoved});
    e.item = nullptr;
    ++gone_;
}

void BoundsTree::Flush(bool force) {
    // Entries that keep moving stay loose (they would leave their leaves again at once); the
    // settled ones and the holes they left are what a rebuild is for.
    size_t settled = 0;
    for (Entry& e : loose_) {
        // An entry counts as settled if it has not moved since the last Flush. The marks are
        // cleared even when no rebuild follows.
        if (e.leaf != kMoved) ++settled;
        e.leaf = kNone;
    }
    const size_t live = tree_.size() - gone_;
    // With 800 live entries, a rebuild needs more than 132 settled ones or more than 432 holes.
    // With force, any loose entry or hole is enough.
    if (force ? loose_.empty() && gone_ == 0 : settled <= 32 + live / 8 && gone_ <= 32 + live / 2)
        return;
    Rebuild();
}

void BoundsTree::Rebuild() {
    std::vector<Entry> entries;
    entries.reserve(tree_.size() - gone_ + loose_.size());
    for (const Entry& e : tree_)
        if (e.item) entries.push_back(e);
    for (const Entry& e : loose_)
        entries.push_back(e);
    tree_.swap(entries);
    std::vector<Entry>().swap(entries);
    std::vector<Entry>().swap(loose_);
    gone_ = 0;
    nodes_.clear();
    height_ = 0;
    if (tree_.empty()) {
        std::vector<Node>().swap(nodes_);
        return;
    }
    // Leaves of 4 to 8 entries: at most one node for every two entries.
    nodes_.reserve(tree_.size() / 2 + 2);
    Build(0, static_cast<int32_t>(tree_.size()), 1);
    // Build reorders tree_, so positions can be recorded only after it.
    for (size_t k = 0; k < tree_.size(); ++k)
        where_[tree_[k].id] = static_cast<uint32_t>(k);
}

int32_t BoundsTree::Build(int32_t begin, int32_t end, int depth) {
    // Kept as an index, not a reference, because the recursive calls append to nodes_.
    const int32_t index = static_cast<int32_t>(nodes_.size());
    nodes_.emplace_back();
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    Vec3 clo = lo, chi = hi;  // of the centres (doubled)
    for (int32_t k = begin; k < end; ++k) {
        const Entry& e = tree_[k];
        lo = glm::min(lo, e.lo);
        hi = glm::max(hi, e.hi);
        clo = glm::min(clo, e.lo + e.hi);
        chi = glm::max(chi, e.lo + e.hi);
    }
    nodes_[index].lo = lo;
    nodes_[index].hi = hi;
    height_ = std::max(height_, depth);
    if (end - begin <= kLeafSize) {
        nodes_[index].first = begin;
        nodes_[index].count = end - begin;
        for (int32_t k = begin; k < end; ++k)
            tree_[k].leaf = index;
        return index;
    }
    // Split at the median of the centres along the axis where they spread most.
    const Vec3 spread = chi - clo;
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0
                     : spread.y >= spread.z                       ? 1
                                                                  : 2;
    // Splitting by count and not by position in space ends the recursion even if all boxes
    // coincide: 9 entries become 4 and 5.
    const int32_t mid = begin + (end - begin) / 2;
    std::nth_element(tree_.begin() + begin, tree_.begin() + mid, tree_.begin() + end,
                     [axis](const Entry& a, const Entry& b) {
                         return a.lo[axis] + a.hi[axis] < b.lo[axis] + b.hi[axis];
                     });
    Build(begin, mid, depth + 1);  // lands at index + 1
    const int32_t second = Build(mid, end, depth + 1);
    // Only the second child is stored, as the first directly follows its parent.
    nodes_[index].first = second;
    return index;
}

}  // namespace waymark
