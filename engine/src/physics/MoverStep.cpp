#include "MoverStep.h"

#include <algorithm>
#include <cmath>

#include "waymark/core/SceneObject.h"
#include "waymark/physics/CharacterMover.h"

namespace waymark::physics {

namespace {

bool SolidOther(const btBroadphaseProxy* proxy, const SceneObject* self) {
    if (proxy->m_collisionFilterGroup == 0) return false;
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    Component* owner = OwnerOf(o);
    return owner && o->hasContactResponse() && &owner->object() != self;
}

// Nearest blocking hit of a sweep. Hits the motion does not push into (grazing a floor while
// walking along it, or leaving a surface) are ignored, so that a capsule resting a skin away
// from the ground slides freely.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const SceneObject* s, Vec3 d)
        : ClosestConvexResultCallback(from, to), self(s), dir(d) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return SolidOther(proxy, self); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                r.m_hitNormalLocal;
        if (glm::dot(ToVec(n), dir) > -1e-4f) return 1.f;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
    const SceneObject* self;
    Vec3 dir;
};

struct SolidRayCallback : btCollisionWorld::ClosestRayResultCallback {
    SolidRayCallback(const btVector3& from, const btVector3& to, const SceneObject* s)
        : ClosestRayResultCallback(from, to), self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return SolidOther(proxy, self); }
    const SceneObject* self;
};

// The deepest penetration of the mover's capsule into something solid, as a push out of it.
struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    PenetrationCallback(const btCollisionObject* m, const SceneObject* s) : me(m), self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return SolidOther(proxy, self); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float d = cp.getDistance();
        if (d >= -1e-4f || -d <= deepest) return 0.f;
        // Bullet's normal points from the second object toward the first.
        Vec3 n = ToVec(cp.m_normalWorldOnB);
        if (w0->getCollisionObject() != me) n = -n;
        deepest = -d;
        push = n * deepest;
        return 0.f;
    }
    const btCollisionObject* me;
    const SceneObject* self;
    float deepest = 0.f;
    Vec3 push{0.f};
};

}  // namespace

MoverStep::MoverStep(btCollisionWorld& world, btCollisionObject& capsule, const SceneObject* self,
                     const MoverSettings& settings)
    : world_(world),
      capsule_(capsule),
      shape_(*static_cast<const btCapsuleShape*>(capsule.getCollisionShape())),
      self_(self),
      settings_(settings),
      skin_(std::max(settings.skinWidth, 1e-3f)),
      minUp_(std::cos(math::Clamp(settings.slopeLimit, 0.f, 90.f) * math::kDegToRad) - 1e-4f) {}

void MoverStep::Place(Vec3 at) {
    capsule_.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(at)));
}

MoverStep::Hit MoverStep::Sweep(Vec3 from, Vec3 delta) const {
    Hit h;
    const float len = glm::length(delta);
    if (len < 1e-6f) return h;
    const btTransform a(btQuaternion::getIdentity(), ToBt(from));
    const btTransform b(btQuaternion::getIdentity(), ToBt(from + delta));
    SweepCallback cb(a.getOrigin(), b.getOrigin(), self_, delta / len);
    world_.convexSweepTest(&shape_, a, b, cb);
    if (!cb.hasHit()) return h;
    h.hit = true;
    h.fraction = cb.m_closestHitFraction;
    h.normal = glm::normalize(ToVec(cb.m_hitNormalWorld));
    h.point = ToVec(cb.m_hitPointWorld);
    return h;
}

// Moves `at` by `delta`, stopping a skin away from the first blocking hit. The sweep reaches a
// skin past the motion, so that a surface already within the skin stops it too: otherwise a
// capsule resting a skin above the floor sinks toward it and is lifted back, frame by frame.
MoverStep::Hit MoverStep::MoveBy(Vec3& at, Vec3 delta) const {
    const float len = glm::length(delta);
    if (len < 1e-6f) return Hit{};
    const Vec3 dir = delta / len;
    Hit h = Sweep(at, dir * (len + skin_));
    if (!h.hit) {
        at += delta;
        return h;
    }
    const float moved = math::Clamp(h.fraction * (len + skin_) - skin_, 0.f, len);
    at += dir * moved;
    h.fraction = moved / len;
    return h;
}

// Whether the mover can stand where its rounded bottom touched a ledge's edge: the surface just
// past the edge, away from the capsule's axis, is walkable (a step's top, not a steep face).
bool MoverStep::WalkableBeyondEdge(Vec3 point, Vec3 axis) const {
    Vec3 in(point.x - axis.x, 0.f, point.z - axis.z);
    const float l = glm::length(in);
    in = l > 1e-4f ? in * (0.02f / l) : Vec3(0.f);
    const Vec3 from = point + in + Vec3(0.f, 0.05f, 0.f);
    const btVector3 a = ToBt(from), b = ToBt(from - Vec3(0.f, 0.1f, 0.f));
    SolidRayCallback cb(a, b, self_);
    world_.rayTest(a, b, cb);
    return cb.hasHit() && Walkable(glm::normalize(ToVec(cb.m_hitNormalWorld)));
}

// Out of anything the capsule was left inside (a collider that moved into it, a grown capsule):
// sweeps starting inside a shape report nothing.
Vec3 MoverStep::Depenetrate(Vec3 c) {
    for (int i = 0; i < 4; ++i) {
        Place(c);
        PenetrationCallback cb(&capsule_, self_);
        world_.contactTest(&capsule_, cb);
        if (cb.deepest <= 0.f) break;
        c += cb.push + glm::normalize(cb.push) * 1e-3f;
    }
    return c;
}

MoverOutcome MoverStep::Run(Vec3 center, Vec3 displacement) {
    const Vec3 begin = Depenetrate(center);
    const Vec3 horizontal(displacement.x, 0.f, displacement.z);
    const float vertical = displacement.y;
    const bool canStep = settings_.wasGrounded && settings_.stepOffset > 0.f && vertical <= 0.f &&
                         glm::length(horizontal) > 1e-6f;
    MoverOutcome out;
    // With a step, a move that lands too high or on a steep face is taken again without it.
    if (!canStep || !Attempt(begin, horizontal, vertical, settings_.stepOffset, out))
        Attempt(begin, horizontal, vertical, 0.f, out);
    Place(out.center);
    return out;
}

bool MoverStep::Attempt(Vec3 begin, Vec3 horizontal, float vertical, float step,
                        MoverOutcome& out) {
    out = MoverOutcome{};
    Vec3 c = begin;
    const float bottom = begin.y - shape_.getHalfHeight() - shape_.getRadius();
    const float rose = Rise(c, std::max(vertical, 0.f) + step, out.flags);
    Slide(c, horizontal, bottom, out.flags);
    const float drop = (step > 0.f ? rose : 0.f) + std::max(-vertical, 0.f);
    if (!Drop(c, drop, step, bottom, out)) return false;
    // Standing still on the ground (no downward motion asked for) still counts as grounded.
    if (!out.grounded && vertical <= 0.f) ProbeGround(c, out);
    out.center = c;
    return true;
}

// Up: the rising part of the motion, plus the step height when walking on ground.
float MoverStep::Rise(Vec3& c, float rise, uint32_t& flags) const {
    if (rise <= 0.f) return 0.f;
    const float y0 = c.y;
    if (MoveBy(c, math::kUp * rise).hit) flags |= uint32_t(MoverHit::Above);
    return c.y - y0;
}

// Across: collide and slide. Walkable slopes deflect the motion up them; steeper faces count as
// walls and only deflect it sideways, and so does an edge the rounded bottom touches higher than
// a step (else the rounding would climb any ledge).
void MoverStep::Slide(Vec3& c, Vec3 horizontal, float bottom, uint32_t& flags) const {
    Vec3 remaining = horizontal;
    for (int i = 0; i < 4 && glm::length(remaining) > 1e-6f; ++i) {
        const Hit h = MoveBy(c, remaining);
        if (!h.hit) break;
        Vec3 n = h.normal;
        if (Walkable(n) && h.point.y - bottom <= settings_.stepOffset + 1e-3f) {
            flags |= uint32_t(MoverHit::Below);
        } else {
            flags |= uint32_t(n.y < -0.7f ? MoverHit::Above : MoverHit::Sides);
            n.y = 0.f;
            if (glm::length(n) < 1e-4f) break;
            n = glm::normalize(n);
        }
        remaining *= 1.f - h.fraction;
        remaining -= n * glm::dot(remaining, n);
        if (glm::dot(remaining, horizontal) <= 0.f) break;
    }
}

// Down: the falling part of the motion, plus whatever the step rose. False when the step made
// the move wrong (landing higher than a step, or on ground too steep to stand on).
bool MoverStep::Drop(Vec3& c, float drop, float step, float bottom, MoverOutcome& out) const {
    if (drop <= 0.f) return true;
    const Hit h = MoveBy(c, -math::kUp * drop);
    if (!h.hit) return true;
    // The rounded bottom can reach over a ledge's edge: landing higher than a step above where
    // the move began means the step was too tall.
    if (step > 0.f && h.point.y - bottom > settings_.stepOffset + 1e-3f) return false;
    if (Walkable(h.normal) || WalkableBeyondEdge(h.point, c)) {
        out.grounded = true;
        out.groundNormal = Walkable(h.normal) ? h.normal : math::kUp;
        out.flags |= uint32_t(MoverHit::Below);
        return true;
    }
    if (step > 0.f) return false;
    // Too steep to stand on: slide down along it.
    out.flags |= uint32_t(MoverHit::Sides);
    Vec3 rest = -math::kUp * (drop * (1.f - h.fraction));
    rest -= h.normal * glm::dot(rest, h.normal);
    MoveBy(c, rest);
    return true;
}

void MoverStep::ProbeGround(Vec3 c, MoverOutcome& out) const {
    const Hit h = Sweep(c, -math::kUp * (2.f * skin_));
    if (h.hit && Walkable(h.normal)) {
        out.grounded = true;
        out.groundNormal = h.normal;
        out.flags |= uint32_t(MoverHit::Below);
    }
}

}  // namespace waymark::physics
