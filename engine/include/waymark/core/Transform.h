#pragma once
// Placement of a scene object: local position, rotation and scale under an optional parent, with
// world values derived on demand. The world matrix is cached until the object or an ancestor
// moves; world rotation and scale are short products along the parent chain, made when asked.

#include <cstdint>
#include <string_view>

#include "waymark/core/CompactVector.h"
#include "waymark/core/Math.h"

namespace waymark {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return *owner_; }

    // Local values, relative to the parent.
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) {
        localRotation_ = glm::normalize(q);
        ++changeCount_;
        if (!dirty_) MarkDirty();
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);
    /// Local rotation as Euler angles in degrees, each in [0, 360).
    Vec3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(math::Euler(degrees)); }
    void SetLocalPositionAndRotation(Vec3 p, Quat q);

    // World values.
    Vec3 position() const;
    void SetPosition(Vec3 p);
    Quat rotation() const;
    void SetRotation(Quat q);
    void SetPositionAndRotation(Vec3 p, Quat q);
    /// World scale, exact without skewing parents.
    Vec3 lossyScale() const;
    /// World rotation as Euler angles in degrees, each in [0, 360).
    Vec3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(math::Euler(degrees)); }
    Mat4 localToWorld() const {
        // Inline: skinning and drawing read it for every joint and object of a frame.
        if (dirty_) UpdateWorld();
        return Mat4(world_);
    }
    Mat4 worldToLocal() const;

    Vec3 forward() const { return rotation() * math::kForward; }
    Vec3 right() const { return rotation() * math::kRight; }
    Vec3 up() const { return rotation() * math::kUp; }

    Vec3 TransformPoint(Vec3 p) const;
    Vec3 InverseTransformPoint(Vec3 p) const;
    Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }

    /// Turns by Euler angles in degrees, about the local axes (`worldSpace` false) or world axes.
    void Rotate(Vec3 degrees, bool worldSpace = false);
    void Translate(Vec3 delta, bool worldSpace = true);
    /// Turns so that forward points at `target`.
    void LookAt(Vec3 target, Vec3 up = math::kUp);

    // Hierarchy.
    Transform* parent() const { return parent_; }
    const CompactVector<Transform*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    /// Finds a descendant by a path of child names ("Arm/Hand").
    Transform* Find(std::string_view path) const;
    /// True when `ancestor` is this transform or one of its ancestors.
    bool IsChildOf(const Transform& ancestor) const;
    /// Re-parents; by default keeps the world placement. nullptr makes it a root. Moving under a
    /// parent in another scene moves the object (and its subtree) into that scene.
    void SetParent(Transform* parent, bool keepWorld = true);
    size_t siblingIndex() const;

    /// Bumped whenever this transform's own local values are set; a way for systems that mirror
    /// placements (physics) to see that code moved an object.
    uint32_t changeCount() const { return changeCount_; }
    /// From now on the world notes this transform's object each time its world placement starts
    /// to differ from the one last read (World::TakeMovedObjects): a system that caches what
    /// follows from a placement (a renderer's world box) then looks only at what moved.
    void NoteMoves() { noteMoves_ = true; }

private:
    friend class World;
    void MarkDirty();
    void NoteMoved();
    void UpdateWorld() const;

    // Local values first: they are what per-frame code writes. The rotation, the change count
    // and the dirty flag come together, so that a turn (the commonest write) touches one line.
    Quat localRotation_{1.f, 0.f, 0.f, 0.f};
    uint32_t changeCount_ = 0;
    mutable bool dirty_ = true;  // invariant: a dirty transform has only dirty descendants
    bool noteMoves_ = false;
    Vec3 localPosition_{0.f};
    Vec3 localScale_{1.f};

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    CompactVector<Transform*> children_;

    // The world matrix without its bottom row, (0, 0, 0, 1) for any placement: the rows above
    // come out of the products bit for bit the same without it.
    mutable glm::mat4x3 world_{1.f};
};

}  // namespace waymark
