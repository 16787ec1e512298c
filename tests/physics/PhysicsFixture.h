#pragma once
// Small physics scenes built in code: floors, walls, ramps, steps and bodies, on a world stepped
// with a fixed frame time, and a component that records the physics callbacks it receives.

#include <string>
#include <vector>

#include "support/WorldFixture.h"
#include "waymark/physics/PhysicsListener.h"
#include "waymark/physics/BoxCollider.h"
#include "waymark/physics/CapsuleCollider.h"
#include "waymark/physics/CharacterMover.h"
#include "waymark/physics/CollisionInfo.h"
#include "waymark/physics/PhysicsBody.h"
#include "waymark/physics/PhysicsWorld.h"
#include "waymark/physics/SphereCollider.h"

namespace waymark::test {

/// Records "Enter:Other", "Exit:Other" and "Collide:Other" with the last collision.
class TestContactRecorder : public Component, public PhysicsListener {
public:
    void OnTriggerEnter(Collider& other) override {
        events.push_back("Enter:" + other.object().name());
    }
    void OnTriggerExit(Collider& other) override {
        events.push_back("Exit:" + other.object().name());
    }
    void OnCollisionEnter(const CollisionInfo& c) override {
        events.push_back("Collide:" + c.object->name());
        last = c;
    }
    std::vector<std::string> events;
    CollisionInfo last;
};

class PhysicsFixture : public WorldFixture {
protected:
    PhysicsWorld& physics() { return PhysicsWorld::Of(*world); }

    SceneObject& Box(std::string name, Vec3 position, Vec3 size, int layer = 0,
                     Quat rotation = math::Identity()) {
        SceneObject& o = Create(std::move(name));
        o.SetLayer(layer);
        o.transform().SetPositionAndRotation(position, rotation);
        o.AddComponent<BoxCollider>().size = size;
        return o;
    }
    /// A floor 40 x 40 whose top is at height y.
    SceneObject& Floor(float y = 0.f) {
        return Box("Floor", Vec3(0, y - 0.5f, 0), Vec3(40, 1, 40));
    }
    SceneObject& Ball(std::string name, Vec3 position, float radius = 0.5f) {
        SceneObject& o = Create(std::move(name));
        o.transform().SetPosition(position);
        o.AddComponent<SphereCollider>().radius = radius;
        o.AddComponent<PhysicsBody>();
        return o;
    }
    /// A mover 2 high with radius 0.4 whose feet are at its object's origin.
    CharacterMover& Mover(Vec3 feet) {
        SceneObject& o = Create("Mover");
        o.transform().SetPosition(feet);
        auto& m = o.AddComponent<CharacterMover>();
        m.height = 2.f;
        m.radius = 0.4f;
        m.center = Vec3(0, 1, 0);
        return m;
    }
    /// Walks the mover for `frames` frames at `velocity` (units per second) with a light
    /// downward push, as a walking controller does.
    void Walk(CharacterMover& m, Vec3 velocity, int frames) {
        for (int i = 0; i < frames; ++i) {
            m.Move((velocity + Vec3(0, -2.f, 0)) * kDt);
            Step();
        }
    }
};

}  // namespace waymark::test
