#pragma once
// A trigger volume's sensor: raises OnEnter / OnExit when a body with one of the listed tags
// enters or leaves the trigger collider on this object. Remembers the last collider it saw,
// counted or not, for the placement actions.

#include <string>
#include <vector>

#include "waymark/core/Component.h"
#include "waymark/events/EventList.h"
#include "waymark/physics/Collider.h"
#include "waymark/physics/PhysicsListener.h"

namespace waymark::game {

class Trigger : public Component, public PhysicsListener {
public:
    void OnTriggerEnter(Collider& other) override { Report(other, OnEnter); }
    void OnTriggerExit(Collider& other) override { Report(other, OnExit); }

    /// Tags that count; empty counts every body. A tag listed twice raises the list twice.
    std::vector<std::string> targetTag;
    EventList OnEnter;
    EventList OnExit;
    /// The collider of the last body that entered or left.
    Ref<Collider> OtherCollider;

private:
    void Report(Collider& other, EventList& list);
};

}  // namespace waymark::game
