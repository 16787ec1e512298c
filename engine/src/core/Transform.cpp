/*
 * Keeps an object's local placement and derives its world matrix from it when someone reads it.
 * The setters store local values, raise the change count and mark the subtree dirty; UpdateWorld
 * later recomputes what is needed. World-space setters first convert into the parent's space and
 * then use the local ones. This rests on one invariant: everything below a dirty transform is
 * dirty, so a clean transform has clean ancestors.
 */
#include "waymark/core/Transform.h"

#include <algorithm>

#include "waymark/core/SceneObject.h"
#include "waymark/core/World.h"

namespace waymark {

void Transform::MarkDirty() {
    if (dirty_) return;  // descendants of a dirty transform are already dirty
    dirty_ = true;
    ++object().scene().world().transformChanges_;
    // Clean until now means the last placement was read since it last changed: one note for
    // every change a reader may have seen.
    if (noteMoves_) NoteMoved();
    for (Transform* c : children_)
        c->MarkDirty();
}

void Transform::NoteMoved() {
    owner_->world().NoteMoved(*owner_);
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    const Mat4 local = math::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        // The parent's matrix must be current before it is used; the recursion ends at a root or
        // at the first clean ancestor.
        parent_->UpdateWorld();
        world_ = glm::mat4x3(Mat4(parent_->world_) * local);
    } else {
        world_ = glm::mat4x3(local);
    }
    dirty_ = false;
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    ++changeCount_;
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    ++changeCount_;
    MarkDirty();
}

void Transform::SetLocalPositionAndRotation(Vec3 p, Quat q) {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
    ++changeCount_;
    MarkDirty();
}

Vec3 Transform::position() const {
    UpdateWorld();
    return Vec3(world_[3]);
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quat Transform::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(Quat q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    if (parent_)
        SetLocalPositionAndRotation(parent_->InverseTransformPoint(p),
                                    glm::inverse(parent_->rotation()) * q);
    else
        SetLocalPositionAndRotation(p, q);
}

// Multiplies the scales axis by axis and ignores rotations, so it is not an exact reading of the
// world matrix when a rotated child has an unevenly scaled parent.
Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Mat4 Transform::worldToLocal() const {
    return glm::inverse(localToWorld());
}

Vec3 Transform::TransformPoint(Vec3 p) const {
    return Vec3(localToWorld() * Vec4(p, 1.f));
}

Vec3 Transform::InverseTransformPoint(Vec3 p) const {
    return Vec3(worldToLocal() * Vec4(p, 1.f));
}

// The side of the product picks the axes: q on the left turns about the world's axes, q on the
// right about the transform's own.
void Transform::Rotate(Vec3 degrees, bool worldSpace) {
    Quat q = math::Euler(degrees);
    if (worldSpace)
        SetRotation(q * rotation());
    else
        SetLocalRotation(localRotation_ * q);
}

void Transform::Translate(Vec3 delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::LookAt(Vec3 target, Vec3 up) {
    SetRotation(math::LookRotation(target - position(), up));
}

// Each path segment is matched among direct children, and the first child of that name is taken
// without going back to try a later namesake. An empty path gives this transform itself.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->object().name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

size_t Transform::siblingIndex() const {
    // A root has no parent list to be found in, so it reports 0.
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    WAYMARK_ASSERT(!parent || !parent->IsChildOf(*this), "a transform cannot be its own ancestor");
    Vec3 wp{}, ws{};
    Quat wr{};
    if (keepWorld) {
        // Read these before the links change: afterwards they would be worked out through the new
        // parent.
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    if (parent_) erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        if (parent_) {
            localPosition_ = parent_->InverseTransformPoint(wp);
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
            // Divides the parent's scale out: a world scale of 6 under a parent scale of 2 becomes
            // 3 locally. An axis on which the parent's scale is 0 gets 0 instead of a division by
            // zero.
            Vec3 ps = parent_->lossyScale();
            localScale_ = Vec3(ps.x != 0.f ? ws.x / ps.x : 0.f, ps.y != 0.f ? ws.y / ps.y : 0.f,
                               ps.z != 0.f ? ws.z / ps.z : 0.f);
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    ++changeCount_;
    dirty_ = false;  // force the walk: the subtree's world values all change
    MarkDirty();
    // A detached object stays in the scene it was in. The active state comes last, because it can
    // run component callbacks, and those should find the new parent, placement and scene in force.
    owner_->world().MoveToScene(*owner_, parent_ ? parent_->object().scene() : owner_->scene());
    owner_->SetActiveInHierarchy(owner_->activeSelf() &&
                                 (!parent_ || parent_->object().activeInHierarchy()));
}

}  // namespace waymark
