#include "waymark/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "BulletUtil.h"
#include "MoverStep.h"
#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/ComponentInterface.h"
#include "waymark/core/Log.h"
#include "waymark/physics/CharacterMover.h"
#include "waymark/physics/Collider.h"
#include "waymark/physics/CollisionInfo.h"
#include "waymark/physics/PhysicsBody.h"
#include "waymark/physics/PhysicsListener.h"

// Sections: set-up and queries; registration and rebuilding; the fixed step (sync, step, write
// back); pairs and callbacks; the character mover.

namespace waymark {

using namespace physics;

namespace {

// Manifold points closer than this count as touching for collisions; triggers need overlap.
constexpr float kTouchDistance = 1e-3f;

uint64_t Pack(Handle h) {
    return (uint64_t(h.index) << 32) | h.generation;
}

// Bitwise equality, so that a NaN a level put in a field reads as unchanged rather than as an
// edit at every step.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Pairs worth a narrow-phase test: anything with a simulated body, and triggers with something
// that moves. Static geometry never pairs with static geometry, and movers find their contacts
// with sweeps of their own.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (p0->m_collisionFilterGroup == 0 || p1->m_collisionFilterGroup == 0) return false;
        auto* a = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(p1->m_clientObject);
        const int fa = a->getUserIndex2(), fb = b->getUserIndex2();
        if ((fa | fb) & kDynamic) {
            // A body never collides with colliders on its own object or below it.
            const btCollisionObject* body = (fa & kDynamic) ? a : b;
            const btCollisionObject* other = body == a ? b : a;
            if (other->getUserIndex() != kBodyObject) {
                const Transform* root = &OwnerOf(body)->transform();
                for (const Transform* t = &OwnerOf(other)->transform(); t; t = t->parent())
                    if (t == root) return false;
            }
            return true;
        }
        const bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
        return trigger && ((fa | fb) & kMobile);
    }
};

// Whether a query may report the object `o`.
bool Accept(const btBroadphaseProxy* proxy, LayerMask mask, bool triggers,
            const SceneObject* skip) {
    if (proxy->m_collisionFilterGroup == 0) return false;
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    Component* owner = OwnerOf(o);
    if (!owner) return false;
    if (!triggers && !o->hasContactResponse()) return false;
    const SceneObject& so = owner->object();
    if (&so == skip) return false;
    return mask.Contains(so.layer());
}

}  // namespace

struct PhysicsWorld::PairKey {
    uint64_t a = 0, b = 0;
    bool trigger = false;
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
};

namespace {

// splitmix64: a fixed sequence, the same on every standard library.
uint64_t NextScramble(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

struct DynamicsWorld : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // addCollisionObject for a batch of static objects, which differs from it twice.
    //
    // Bullet's tree puts each new leaf beside the nearest one it finds from the root down, so
    // objects that arrive in spatial order (a row of posts, as a level file lists them) grow it
    // into a chain as deep as the row is long, and every insert and query walks the chain.
    // So a sample of about one object in eight enters first, in a scrambled order, and spans
    // the tree; the rest follow in the batch's order, each landing beside a sampled neighbour
    // (chains of a few leaves at most) along a path that its predecessor has just walked. The
    // order is fixed by the batch alone, so a level builds the same tree, and answers queries
    // the same way, on every run; the world's list of objects keeps the batch's order.
    //
    // Each enters with the bounds Bullet would give it at its first step: the contact threshold
    // around its shape (what every step sets), in a leaf grown by the tree's margin (what the
    // first step's refresh grows it to, our broadphase predicting no velocity). With its
    // shape's bare bounds, every static leaf of a freshly loaded level would leave the tree and
    // go back in at that step.
    void AddStatics(const std::vector<btCollisionObject*>& objects, int group, int mask) {
        const size_t n = objects.size();
        const btScalar pad = gContactBreakingThreshold + gDbvtMargin;
        const btVector3 grow(pad, pad, pad);
        btAlignedObjectArray<btVector3> bounds;
        std::vector<uint32_t> order(n);
        std::vector<int> shapeTypes(n);  // read in the batch's order: memory order, mostly
        std::vector<btBroadphaseProxy*> proxies(n);
        bounds.resize(static_cast<int>(2 * n));
        m_collisionObjects.reserve(m_collisionObjects.size() + static_cast<int>(n));
        for (size_t i = 0; i < n; ++i) {
            btCollisionObject* o = objects[i];
            o->setWorldArrayIndex(m_collisionObjects.size());
            m_collisionObjects.push_back(o);
            o->getCollisionShape()->getAabb(o->getWorldTransform(), bounds[2 * i],
                                            bounds[2 * i + 1]);
            bounds[2 * i] -= grow;
            bounds[2 * i + 1] += grow;
            shapeTypes[i] = o->getCollisionShape()->getShapeType();
        }
        uint64_t state = n;
        size_t sampled = 0;
        for (size_t i = 0; i < n; ++i)
            if (NextScramble(state) % 8 == 0) order[sampled++] = static_cast<uint32_t>(i);
        for (size_t i = sampled; i > 1; --i)
            std::swap(order[i - 1], order[NextScramble(state) % i]);
        state = n;
        for (size_t i = 0, rest = sampled; i < n; ++i)
            if (NextScramble(state) % 8 != 0) order[rest++] = static_cast<uint32_t>(i);
        for (uint32_t i : order)
            proxies[i] =
                getBroadphase()->createProxy(bounds[2 * i], bounds[2 * i + 1], shapeTypes[i],
                                             objects[i], group, mask, m_dispatcher1);
        for (size_t i = 0; i < n; ++i)
            objects[i]->setBroadphaseHandle(proxies[i]);
    }
};

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    btSphereShape querySphere{1.f};
    btCollisionObject queryObject;

    // A pair found touching in this step; `swapped` when the manifold's first object is `cb`.
    struct Found {
        PairKey key;
        Collider* ca;
        Collider* cb;
        const btPersistentManifold* manifold;
        bool swapped;
    };
    struct Pair {
        PairKey key;
        Ref<Collider> a, b;
    };
    enum class Kind { Enter, Exit, Collide };
    struct Event {
        Kind kind;
        Ref<Collider> a, b;
        size_t infoA = 0, infoB = 0;
    };
    std::vector<Found> found;
    std::vector<Pair> prev, next;
    // Static colliders built but not yet handed to Bullet: a rebuild adds them in a batch.
    std::vector<Collider*> pendingStatic;
    std::vector<btCollisionObject*> pendingObjects;
    std::vector<Event> events;
    std::vector<CollisionInfo> infos;
    size_t infoCount = 0;
    std::vector<Collider*> scratch;

    Impl() {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        queryObject.setCollisionShape(&querySphere);
    }

    size_t NewInfo() {
        if (infoCount == infos.size()) infos.emplace_back();
        CollisionInfo& info = infos[infoCount];
        info.contacts.clear();
        return infoCount++;
    }
};

namespace {

Collider* StandaloneOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kStandaloneCollider) return static_cast<Collider*>(OwnerOf(o));
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Set-up and queries

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    impl_->world.setGravity(ToBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave before the world's systems go; anything left is released here.
    while (!bodies_.empty())
        RemoveBody(*bodies_.back());
    while (!colliders_.empty())
        RemoveCollider(*colliders_.back(), false);
}

PhysicsWorld& PhysicsWorld::Of(World& world) {
    PhysicsWorld& p = world.EnsureSystem<PhysicsWorld>();
    p.world_ = &world;
    return p;
}

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() {
    return impl_->world;
}

int PhysicsWorld::broadphaseDepth() const {
    const btDbvtBroadphase& b = impl_->broadphase;
    return std::max(btDbvt::maxdepth(b.m_sets[0].m_root), btDbvt::maxdepth(b.m_sets[1].m_root));
}

void PhysicsWorld::SetGravity(Vec3 g) {
    gravity_ = g;
    impl_->world.setGravity(ToBt(g));
    for (PhysicsBody* b : bodies_)
        if (b->body_ && b->useGravity && !b->isKinematic) b->body_->setGravity(ToBt(g));
}

bool PhysicsWorld::HitsTriggers(TriggerQuery q) const {
    switch (q) {
        case TriggerQuery::Ignore:
            return false;
        case TriggerQuery::Collide:
            return true;
        case TriggerQuery::UseSettings:
            break;
    }
    return world_ ? world_->settings().queriesHitTriggers : true;
}

namespace {

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, LayerMask m, bool t,
                const SceneObject* s = nullptr)
        : ClosestRayResultCallback(from, to), mask(m), triggers(t), skip(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accept(proxy, mask, triggers, skip);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (r.m_collisionObject->getUserIndex() == kBodyObject) {
            auto* body = static_cast<PhysicsBody*>(OwnerOf(r.m_collisionObject));
            collider = PhysicsWorld::BodyCollider(*body, child);
        } else {
            collider = StandaloneOf(r.m_collisionObject);
        }
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    LayerMask mask;
    bool triggers;
    const SceneObject* skip;
    Collider* collider = nullptr;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject* q, LayerMask m, bool t, std::vector<Collider*>* o)
        : query(q), mask(m), triggers(t), out(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!out && found) return false;
        return Accept(proxy, mask, triggers, nullptr);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        if (cp.getDistance() > 0.f) return 0.f;
        const bool firstIsQuery = w0->getCollisionObject() == query;
        const btCollisionObjectWrapper* other = firstIsQuery ? w1 : w0;
        found = true;
        if (!out) return 0.f;
        auto* c = static_cast<Collider*>(other->getCollisionShape()->getUserPointer());
        if (!c && other->getCollisionObject()->getUserIndex() == kBodyObject)
            c = PhysicsWorld::BodyCollider(
                *static_cast<PhysicsBody*>(OwnerOf(other->getCollisionObject())),
                firstIsQuery ? i1 : i0);
        if (!c) c = StandaloneOf(other->getCollisionObject());
        if (c && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
        return 0.f;
    }
    const btCollisionObject* query;
    LayerMask mask;
    bool triggers;
    std::vector<Collider*>* out;
    bool found = false;
};

}  // namespace

Collider* PhysicsWorld::BodyCollider(PhysicsBody& body, int child) {
    if (child < 0 || static_cast<size_t>(child) >= body.colliders_.size()) return nullptr;
    return body.colliders_[child];
}

bool PhysicsWorld::Raycast(const Ray& ray, RayHit& hit, float maxDistance, LayerMask mask,
                           TriggerQuery triggers) {
    if (mask.empty() || !(maxDistance >= 0.f)) return false;
    const float len = glm::length(ray.direction);
    if (!(len > 1e-12f) || !std::isfinite(len)) return false;
    SyncIfMoved();
    if (colliders_.empty()) return false;
    const Vec3 dir = ray.direction / len;
    // Bullet needs a finite segment: an unlimited ray ends past the far side of everything.
    float reach = maxDistance;
    if (!std::isfinite(reach)) {
        btVector3 mn, mx;
        impl_->broadphase.getBroadphaseAabb(mn, mx);
        const Vec3 lo = ToVec(mn), hi = ToVec(mx);
        float far = 0.f;
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
            far = std::max(far, glm::length(corner - ray.origin));
        }
        reach = far + 1.f;
    }
    const btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * reach);
    RayCallback cb(from, to, mask, HitsTriggers(triggers));
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.collider) return false;
    hit.point = ToVec(cb.m_hitPointWorld);
    hit.normal = glm::normalize(ToVec(cb.m_hitNormalWorld));
    hit.distance = cb.m_closestHitFraction * reach;
    hit.collider = cb.collider;
    return true;
}

bool PhysicsWorld::CheckSphere(Vec3 center, float radius, LayerMask mask, TriggerQuery triggers) {
    if (mask.empty() || !(radius >= 0.f)) return false;
    SyncIfMoved();
    impl_->querySphere.setUnscaledRadius(std::max(radius, 1e-4f));
    impl_->queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb(&impl_->queryObject, mask, HitsTriggers(triggers), nullptr);
    impl_->world.contactTest(&impl_->queryObject, cb);
    return cb.found;
}

size_t PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out,
                                   LayerMask mask, TriggerQuery triggers) {
    out.clear();
    if (mask.empty() || !(radius >= 0.f)) return 0;
    SyncIfMoved();
    impl_->querySphere.setUnscaledRadius(std::max(radius, 1e-4f));
    impl_->queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb(&impl_->queryObject, mask, HitsTriggers(triggers), &out);
    impl_->world.contactTest(&impl_->queryObject, cb);
    return out.size();
}

// ---------------------------------------------------------------------------------------------
// Registration and rebuilding

void PhysicsWorld::AddCollider(Collider& c) {
    c.physics_ = this;
    c.slot_ = static_cast<uint32_t>(colliders_.size());
    colliders_.push_back(&c);
    MarkDirty(c.object());
}

void PhysicsWorld::RemoveCollider(Collider& c, bool rebuildOwner) {
    // A body that lost a shape needs its mass properties again.
    if (rebuildOwner && c.body_) MarkDirty(c.object());
    DetachCollider(c);
    const uint32_t slot = c.slot_;
    colliders_[slot] = colliders_.back();
    colliders_[slot]->slot_ = slot;
    colliders_.pop_back();
    c.slot_ = UINT32_MAX;
    c.physics_ = nullptr;
    c.dirty_ = false;
}

void PhysicsWorld::AddBody(PhysicsBody& b) {
    b.physics_ = this;
    b.slot_ = static_cast<uint32_t>(bodies_.size());
    bodies_.push_back(&b);
    MarkDirty(b.object());
}

void PhysicsWorld::RemoveBody(PhysicsBody& b) {
    DetachBody(b, false);
    const uint32_t slot = b.slot_;
    bodies_[slot] = bodies_.back();
    bodies_[slot]->slot_ = slot;
    bodies_.pop_back();
    b.slot_ = UINT32_MAX;
    b.physics_ = nullptr;
    b.dirty_ = false;
}

void PhysicsWorld::MarkDirty(SceneObject& object) {
    // A level's load marks every object: the set keeps that linear in the number of objects.
    if (!dirtyKeys_.insert(Pack(object.handle())).second) return;
    dirtyObjects_.emplace_back(&object);
}

void PhysicsWorld::MarkDirty(Collider& c) {
    if (c.physics_ == this) MarkDirty(c.object());
}

void PhysicsWorld::ProcessDirty() {
    // Rebuilding may log, and a log sink may query: take the list first.
    while (!dirtyObjects_.empty()) {
        Ref<SceneObject> r = dirtyObjects_.back();
        dirtyObjects_.pop_back();
        dirtyKeys_.erase(Pack(r.handle()));
        if (SceneObject* o = r.Get()) RebuildObject(*o);
    }
    AddPendingStatics();
}

void PhysicsWorld::AddPendingStatics() {
    std::vector<Collider*>& pending = impl_->pendingStatic;
    if (pending.empty()) return;
    std::vector<btCollisionObject*>& objects = impl_->pendingObjects;
    objects.clear();
    for (Collider* c : pending)
        objects.push_back(c->standalone_);
    pending.clear();
    // One sweep of the whole tree at the next step finds the batch's pairs for less than a
    // query per object.
    impl_->broadphase.m_deferedcollide = true;
    impl_->world.AddStatics(objects, 1, -1);
}

void PhysicsWorld::DetachCollider(Collider& c) {
    btDiscreteDynamicsWorld& w = impl_->world;
    if (c.standalone_) {
        if (!c.standalone_->getBroadphaseHandle()) {
            // Built in this rebuild and not yet added (an object rebuilt twice in one sync).
            std::erase(impl_->pendingStatic, &c);
        } else {
            w.removeCollisionObject(c.standalone_);
        }
        delete c.standalone_;
        c.standalone_ = nullptr;
    }
    if (PhysicsBody* b = c.body_) {
        auto it = std::find(b->colliders_.begin(), b->colliders_.end(), &c);
        if (it != b->colliders_.end()) {
            // The compound moves its last child into the freed place; mirror that.
            const int index = static_cast<int>(it - b->colliders_.begin());
            b->compound_->removeChildShapeByIndex(index);
            b->colliders_[index] = b->colliders_.back();
            b->colliders_.pop_back();
            if (b->body_) w.updateSingleAabb(b->body_);
        }
        c.body_ = nullptr;
    }
    delete c.shape_;
    c.shape_ = nullptr;
}

void PhysicsWorld::DetachBody(PhysicsBody& b, bool keepColliders) {
    if (b.body_) {
        impl_->world.removeRigidBody(b.body_);
        delete b.body_;
        b.body_ = nullptr;
    }
    for (Collider* c : b.colliders_) {
        c->body_ = nullptr;
        if (!keepColliders && c->physics_ == this) MarkDirty(c->object());
    }
    b.colliders_.clear();
    delete b.compound_;
    b.compound_ = nullptr;
}

void PhysicsWorld::RebuildObject(SceneObject& object) {
    PhysicsBody* body = nullptr;
    Vec3 velocity(0.f), angular(0.f);
    bool hadBody = false;
    for (const auto& comp : object.components()) {
        auto* b = dynamic_cast<PhysicsBody*>(comp.get());
        if (!b || b->physics_ != this) continue;
        if (!body) {
            body = b;
        } else if (b->body_ || !b->colliders_.empty()) {
            DetachBody(*b, true);  // one body per object; a second one is left empty
        }
    }
    if (body && body->body_) {
        hadBody = true;
        velocity = ToVec(body->body_->getLinearVelocity());
        angular = ToVec(body->body_->getAngularVelocity());
    }
    if (body) DetachBody(*body, true);
    for (const auto& comp : object.components()) {
        auto* c = dynamic_cast<Collider*>(comp.get());
        if (!c || c->physics_ != this) continue;
        DetachCollider(*c);
        c->dirty_ = false;
        c->syncedKey_ = c->Key();
        c->syncedTrigger_ = c->isTrigger;
        c->syncedScale_ = object.transform().lossyScale();
        c->shape_ = c->CreateShape(c->upright() ? Vec3(1.f) : c->syncedScale_, c->offset_);
        if (c->shape_) c->shape_->setUserPointer(c);
    }
    if (body) {
        BuildBody(*body);
        if (hadBody && !body->isKinematic) {
            body->body_->setLinearVelocity(ToBt(velocity));
            body->body_->setAngularVelocity(ToBt(angular));
        }
    }
    for (const auto& comp : object.components()) {
        auto* c = dynamic_cast<Collider*>(comp.get());
        if (!c || c->physics_ != this || c->body_ || !c->shape_) continue;
        BuildStandalone(*c);
    }
}

namespace {

btTransform ColliderWorld(const Transform& t, Vec3 offset, bool upright) {
    const Quat rot = t.rotation();
    const Vec3 pos = t.position() + rot * offset;
    return btTransform(upright ? btQuaternion::getIdentity() : ToBt(rot), ToBt(pos));
}

}  // namespace

void PhysicsWorld::BuildStandalone(Collider& c) {
    Transform& t = c.transform();
    auto* o = new btCollisionObject();
    o->setCollisionShape(c.shape_);
    o->setUserPointer(static_cast<Component*>(&c));
    o->setUserIndex(kStandaloneCollider);
    // A collider on a body's object or below it moves with the body.
    PhysicsBody* carrier = c.object().GetComponentInParent<PhysicsBody>();
    const bool mobile = c.mobile() || (carrier && carrier->physics_ == this);
    o->setUserIndex2(mobile ? kMobile : 0);
    int flags =
        mobile ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    o->forceActivationState(DISABLE_DEACTIVATION);
    o->setWorldTransform(ColliderWorld(t, c.offset_, c.upright()));
    c.standalone_ = o;
    c.syncedWorld_ = t.localToWorld();
    if (mobile)
        impl_->world.addCollisionObject(o, 1, -1);
    else
        impl_->pendingStatic.push_back(&c);  // added when the rebuild ends
}

void PhysicsWorld::BuildBody(PhysicsBody& b) {
    SceneObject& object = b.object();
    b.compound_ = new btCompoundShape(true);
    for (const auto& comp : object.components()) {
        auto* c = dynamic_cast<Collider*>(comp.get());
        if (!c || c->physics_ != this || !c->shape_ || c->isTrigger || c->mobile()) continue;
        if (!c->convex()) {
            Log::Error(ConfigErrorText(*c, "",
                                       "a PhysicsBody cannot carry it; it stays static level "
                                       "geometry"));
            continue;
        }
        btTransform local(btQuaternion::getIdentity(), ToBt(c->offset_));
        b.compound_->addChildShape(local, c->shape_);
        c->body_ = &b;
        b.colliders_.push_back(c);
    }
    Transform& t = object.transform();
    btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, b.compound_);
    b.body_ = new btRigidBody(info);
    b.body_->setUserPointer(static_cast<Component*>(&b));
    b.body_->setUserIndex(kBodyObject);
    b.body_->setFlags(b.body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.body_->setWorldTransform(btTransform(ToBt(t.rotation()), ToBt(t.position())));
    b.body_->setInterpolationWorldTransform(b.body_->getWorldTransform());
    b.syncedWorld_ = t.localToWorld();
    b.syncedScale_ = t.lossyScale();
    b.applied_ = PhysicsBody::Applied{};
    b.ApplySettings();
    if (b.hasPendingVelocity_ && !b.isKinematic)
        b.body_->setLinearVelocity(ToBt(b.pendingVelocity_));
    b.hasPendingVelocity_ = false;
}

// Adds or re-adds the body with its current settings: Bullet sorts bodies into static and moving
// when they are added, so a change of kind needs a fresh add.
void PhysicsBody::ApplySettings() {
    if (!body_ || !physics_) return;
    btDiscreteDynamicsWorld& w = physics_->impl_->world;
    const Applied wanted = Wanted();
    const bool readd = !body_->isInWorld() || wanted.isKinematic != applied_.isKinematic;
    if (readd && body_->isInWorld()) w.removeRigidBody(body_);

    float m = mass;
    if (!(m > 0.f) || !std::isfinite(m)) {
        if (!SameBits(wanted.mass, applied_.mass))
            Log::Error(ConfigErrorText(*this, "mass", "must be a positive number; using 1"));
        m = 1.f;
    }
    int flags = body_->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (isKinematic) {
        body_->setMassProps(0.f, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        if (compound_->getNumChildShapes() > 0)
            compound_->calculateLocalInertia(m, inertia);
        else
            inertia = btVector3(m, m, m) * 0.4f;  // a small sphere's, for a body without shapes
        body_->setMassProps(m, inertia);
    }
    body_->setCollisionFlags(flags);
    body_->updateInertiaTensor();
    body_->setGravity(useGravity && !isKinematic ? ToBt(physics_->gravity_) : btVector3(0, 0, 0));
    // Damping as a rate per second: v' = v · e^(-drag · t), which Bullet writes as (1 - d)^t.
    auto damping = [](float d) { return d > 0.f ? 1.f - std::exp(-d) : 0.f; };
    body_->setDamping(damping(drag), damping(angularDrag));
    body_->setAngularFactor(freezeRotation ? 0.f : 1.f);
    if (freezeRotation) body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setUserIndex2(isKinematic ? kMobile : kDynamic);
    if (readd) {
        const bool empty = compound_->getNumChildShapes() == 0;
        w.addRigidBody(body_, empty ? 0 : 1, empty ? 0 : -1);
    }
    body_->forceActivationState(DISABLE_DEACTIVATION);
    applied_ = wanted;
}

// ---------------------------------------------------------------------------------------------
// The fixed step

void PhysicsWorld::SyncCollider(Collider& c) {
    Transform& t = c.transform();
    const Mat4& m = t.localToWorld();
    if (m == c.syncedWorld_) return;
    if (!c.upright() && t.lossyScale() != c.syncedScale_) {
        MarkDirty(c.object());
        return;
    }
    c.syncedWorld_ = m;
    c.standalone_->setWorldTransform(ColliderWorld(t, c.offset_, c.upright()));
    impl_->world.updateSingleAabb(c.standalone_);
}

void PhysicsWorld::SyncBody(PhysicsBody& b) {
    if (!b.body_) return;
    Transform& t = b.transform();
    const Mat4& m = t.localToWorld();
    if (m == b.syncedWorld_) return;
    if (t.lossyScale() != b.syncedScale_) {
        MarkDirty(b.object());
        return;
    }
    b.syncedWorld_ = m;
    const btTransform placed(ToBt(t.rotation()), ToBt(t.position()));
    b.body_->setWorldTransform(placed);
    // A kinematic body keeps its interpolation transform at the previous step's placement:
    // Bullet derives the velocity it pushes with from the difference.
    if (!b.isKinematic) b.body_->setInterpolationWorldTransform(placed);
    impl_->world.updateSingleAabb(b.body_);
}

void PhysicsWorld::SyncTransforms() {
    ProcessDirty();
    // Direct edits of designer fields are picked up here.
    for (Collider* c : colliders_)
        if (!SameBits(c->Key(), c->syncedKey_) || c->isTrigger != c->syncedTrigger_)
            MarkDirty(c->object());
    for (PhysicsBody* b : bodies_)
        if (!b->Wanted().SameAs(b->applied_)) b->ApplySettings();
    ProcessDirty();
    for (Collider* c : colliders_)
        if (c->standalone_) SyncCollider(*c);
    for (PhysicsBody* b : bodies_)
        SyncBody(*b);
    ProcessDirty();
    syncedEpoch_ = world_->transformChangeCount();
}

void PhysicsWorld::SyncIfMoved() {
    if (!dirtyObjects_.empty()) ProcessDirty();
    if (world_->transformChangeCount() == syncedEpoch_) return;
    for (Collider* c : colliders_)
        if (c->standalone_) SyncCollider(*c);
    for (PhysicsBody* b : bodies_)
        SyncBody(*b);
    ProcessDirty();
    syncedEpoch_ = world_->transformChangeCount();
}

void PhysicsWorld::SyncSubtree(Transform& t) {
    for (const auto& comp : t.object().components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()))
            if (c->physics_ == this && c->standalone_) SyncCollider(*c);
    for (Transform* child : t.children())
        SyncSubtree(*child);
}

void PhysicsWorld::OnFixedStep(World& world, float dt) {
    world_ = &world;
    if (colliders_.empty() && bodies_.empty() && impl_->prev.empty()) return;
    RestoreInterpolatedBodies();
    SyncTransforms();
    for (PhysicsBody* b : bodies_) {
        if (!b->body_) continue;
        if (b->interpolate && !b->isKinematic) {
            const btTransform& w = b->body_->getWorldTransform();
            b->fromPosition_ = ToVec(w.getOrigin());
            b->fromRotation_ = ToQuat(w.getRotation());
        }
        const Vec3 at = b->transform().position();
        if (b->isKinematic)
            b->kinematicVelocity_ = b->hasStepPosition_ ? (at - b->stepPosition_) / dt : Vec3(0.f);
        b->stepPosition_ = at;
        b->hasStepPosition_ = true;
        b->preStepVelocity_ =
            b->isKinematic ? b->kinematicVelocity_ : ToVec(b->body_->getLinearVelocity());
    }
    impl_->world.stepSimulation(dt, 0, dt);
    impl_->broadphase.m_deferedcollide = false;
    WriteBackBodies();
    CollectPairs();
    Deliver();
}

void PhysicsWorld::WriteBackBodies() {
    const bool wasSynced = world_->transformChangeCount() == syncedEpoch_;
    for (PhysicsBody* b : bodies_) {
        if (!b->body_ || b->isKinematic) continue;
        const btTransform& w = b->body_->getWorldTransform();
        Transform& t = b->transform();
        t.SetPositionAndRotation(ToVec(w.getOrigin()), ToQuat(w.getRotation()));
        b->syncedWorld_ = t.localToWorld();
        if (b->interpolate) {
            b->toPosition_ = ToVec(w.getOrigin());
            b->toRotation_ = ToQuat(w.getRotation());
            b->shownWorld_ = b->syncedWorld_;
            b->hasStepPoses_ = true;
        }
        // Triggers on the body's object and colliders below it ride along.
        SyncSubtree(t);
    }
    if (wasSynced) syncedEpoch_ = world_->transformChangeCount();
}

namespace {

// Whether a transform that differs from the placement last shown still stands where it was shown.
bool OnlyTurned(const Transform& t, const Mat4& shown) {
    return t.position() == Vec3(shown[3]);
}

}  // namespace

// The shown placement counts as the synced one, so that queries and the next step do not take
// it for a move by code; a transform that differs from it was moved by code and is kept.
void PhysicsWorld::OnFixedStepsDone(World& world) {
    const float alpha = world.time().fixedStepFraction;
    const bool wasSynced = world_->transformChangeCount() == syncedEpoch_;
    for (PhysicsBody* b : bodies_) {
        if (!b->interpolate || !b->body_ || b->isKinematic || !b->hasStepPoses_) continue;
        Transform& t = b->transform();
        if (t.localToWorld() != b->shownWorld_) {
            if (!OnlyTurned(t, b->shownWorld_)) {
                b->hasStepPoses_ = false;
                continue;
            }
            // Turned by code in place (a player's body following the view): the code's
            // rotation stands and the position goes on blending.
            b->fromRotation_ = b->toRotation_ = t.rotation();
        }
        t.SetPositionAndRotation(glm::mix(b->fromPosition_, b->toPosition_, alpha),
                                 math::Slerp(b->fromRotation_, b->toRotation_, alpha));
        b->shownWorld_ = b->syncedWorld_ = t.localToWorld();
    }
    if (wasSynced) syncedEpoch_ = world_->transformChangeCount();
}

void PhysicsWorld::RestoreInterpolatedBodies() {
    for (PhysicsBody* b : bodies_) {
        if (!b->interpolate || !b->body_ || b->isKinematic || !b->hasStepPoses_) continue;
        Transform& t = b->transform();
        if (t.localToWorld() != b->shownWorld_) {
            // Moved by code: it goes there. Only turned: it steps on from its own position
            // with the new rotation (the shown position is one step behind).
            if (OnlyTurned(t, b->shownWorld_))
                t.SetPositionAndRotation(b->toPosition_, t.rotation());
            continue;
        }
        t.SetPositionAndRotation(b->toPosition_, b->toRotation_);
        b->shownWorld_ = b->syncedWorld_ = t.localToWorld();
    }
}

// ---------------------------------------------------------------------------------------------
// Pairs and callbacks

void PhysicsWorld::CollectPairs() {
    Impl& I = *impl_;
    // Velocities as the step began: after it the solver has already pushed the bodies apart.
    auto velocityOf = [](const Collider& c) {
        if (const PhysicsBody* b = c.body_) return b->preStepVelocity_;
        return c.ownVelocity();
    };
    I.found.clear();
    const int n = I.dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = I.dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
        const float limit = trigger ? 0.f : kTouchDistance;
        int touching = -1;
        for (int j = 0; j < points && touching < 0; ++j)
            if (m->getContactPoint(j).getDistance() < limit) touching = j;
        if (touching < 0) continue;
        const btManifoldPoint& pt = m->getContactPoint(touching);
        Collider* c0 = o0->getUserIndex() == kBodyObject
                           ? BodyCollider(*static_cast<PhysicsBody*>(OwnerOf(o0)), pt.m_index0)
                           : StandaloneOf(o0);
        Collider* c1 = o1->getUserIndex() == kBodyObject
                           ? BodyCollider(*static_cast<PhysicsBody*>(OwnerOf(o1)), pt.m_index1)
                           : StandaloneOf(o1);
        if (!c0 || !c1 || c0 == c1) continue;
        const uint64_t k0 = Pack(c0->handle()), k1 = Pack(c1->handle());
        if (k0 < k1)
            I.found.push_back({{k0, k1, trigger}, c0, c1, m, false});
        else
            I.found.push_back({{k1, k0, trigger}, c1, c0, m, true});
    }
    std::sort(I.found.begin(), I.found.end(),
              [](const Impl::Found& a, const Impl::Found& b) { return a.key < b.key; });

    I.next.clear();
    I.events.clear();
    I.infoCount = 0;
    size_t p = 0;
    auto exitOld = [&](const Impl::Pair& old) {
        if (old.key.trigger) I.events.push_back({Impl::Kind::Exit, old.a, old.b});
    };
    for (size_t i = 0; i < I.found.size();) {
        size_t end = i + 1;
        while (end < I.found.size() && I.found[end].key == I.found[i].key)
            ++end;
        const Impl::Found& f = I.found[i];
        while (p < I.prev.size() && I.prev[p].key < f.key)
            exitOld(I.prev[p++]);
        const bool known = p < I.prev.size() && I.prev[p].key == f.key;
        if (known) ++p;
        I.next.push_back({f.key, f.ca, f.cb});
        if (!known) {
            if (f.key.trigger) {
                I.events.push_back({Impl::Kind::Enter, f.ca, f.cb});
            } else {
                const size_t ia = I.NewInfo(), ib = I.NewInfo();
                CollisionInfo& a = I.infos[ia];
                CollisionInfo& b = I.infos[ib];
                const Vec3 rel = velocityOf(*f.ca) - velocityOf(*f.cb);
                a.object = &f.cb->object();
                a.collider = f.cb;
                a.thisCollider = f.ca;
                a.relativeVelocity = rel;
                b.object = &f.ca->object();
                b.collider = f.ca;
                b.thisCollider = f.cb;
                b.relativeVelocity = -rel;
                for (size_t k = i; k < end; ++k) {
                    const btPersistentManifold* m = I.found[k].manifold;
                    // Bullet's normal points from the manifold's second object to its first.
                    const float toA = I.found[k].swapped ? -1.f : 1.f;
                    for (int j = 0; j < m->getNumContacts(); ++j) {
                        const btManifoldPoint& pt = m->getContactPoint(j);
                        if (pt.getDistance() >= kTouchDistance) continue;
                        const Vec3 at =
                            (ToVec(pt.getPositionWorldOnA()) + ToVec(pt.getPositionWorldOnB())) *
                            0.5f;
                        const Vec3 normal = ToVec(pt.m_normalWorldOnB) * toA;
                        a.contacts.push_back({at, normal, pt.getDistance()});
                        b.contacts.push_back({at, -normal, pt.getDistance()});
                    }
                }
                I.events.push_back({Impl::Kind::Collide, f.ca, f.cb, ia, ib});
            }
        }
        i = end;
    }
    while (p < I.prev.size())
        exitOld(I.prev[p++]);
    std::swap(I.prev, I.next);
}

namespace {

void DeliverTo(const Ref<Collider>& self, const Ref<Collider>& other, int kind,
               const CollisionInfo* info) {
    Collider* s = self.Get();
    if (!s) return;
    SceneObject& object = s->object();
    if (object.destroyPending()) return;
    for (size_t k = 0; k < object.components().size(); ++k) {
        Component* c = object.components()[k].get();
        if (!c->isActiveAndEnabled()) continue;
        auto* l = As<PhysicsListener>(*c);
        if (!l) continue;
        Collider* o = other.Get();
        if (!o) return;
        switch (kind) {
            case 0:
                l->OnTriggerEnter(*o);
                break;
            case 1:
                l->OnTriggerExit(*o);
                break;
            default:
                l->OnCollisionEnter(*info);
                break;
        }
    }
}

}  // namespace

void PhysicsWorld::Deliver() {
    Impl& I = *impl_;
    for (size_t i = 0; i < I.events.size(); ++i) {
        const Impl::Event e = I.events[i];
        if (!e.a || !e.b) continue;
        const int kind = e.kind == Impl::Kind::Enter ? 0 : e.kind == Impl::Kind::Exit ? 1 : 2;
        const bool collide = kind == 2;
        DeliverTo(e.a, e.b, kind, collide ? &I.infos[e.infoA] : nullptr);
        DeliverTo(e.b, e.a, kind, collide ? &I.infos[e.infoB] : nullptr);
    }
    I.events.clear();
}

// ---------------------------------------------------------------------------------------------
// The character mover

// The mover's motion itself is MoverStep's; this places the result and keeps the transforms in
// step.
uint32_t PhysicsWorld::MoveMover(CharacterMover& mover, Vec3 displacement) {
    SyncIfMoved();
    Transform& t = mover.transform();
    const float dt = world_ ? world_->time().deltaTime : 0.f;
    if (!mover.standalone_ || !mover.shape_) {
        mover.velocity_ = Vec3(0.f);
        return 0;
    }
    const Vec3 start = t.position();
    const Vec3 offset = t.rotation() * mover.offset_;
    MoverSettings settings{mover.slopeLimit, mover.stepOffset, mover.skinWidth, mover.grounded_};
    MoverStep step(impl_->world, *mover.standalone_, &mover.object(), settings);
    const MoverOutcome out = step.Run(start + offset, displacement);

    const bool wasSynced = world_->transformChangeCount() == syncedEpoch_;
    impl_->world.updateSingleAabb(mover.standalone_);
    const Vec3 end = out.center - offset;
    t.SetPosition(end);
    mover.syncedWorld_ = t.localToWorld();
    SyncSubtree(t);
    if (wasSynced) syncedEpoch_ = world_->transformChangeCount();

    mover.velocity_ = dt > 0.f ? (end - start) / dt : Vec3(0.f);
    mover.grounded_ = out.grounded;
    mover.groundNormal_ = out.groundNormal;
    mover.flags_ = out.flags;
    return out.flags;
}

}  // namespace waymark
