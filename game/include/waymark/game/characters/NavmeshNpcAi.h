#pragma once
// Walks a character (with a NavAgent) to a target chosen by event lists, stops within 0.2 units
// of it and raises OnReachedDestination once per arrival. With canMove false the character holds
// its own position.

#include "waymark/core/Component.h"
#include "waymark/events/EventList.h"

namespace waymark {
class NavAgent;
}

namespace waymark::game {

class NavmeshNpcAi : public Component {
public:
    void Awake() override;
    void Update() override;

    /// Resumes the agent, stores `target` and starts following it.
    void _SetNpcDestination(SceneObject* target);
    /// Halts the agent and stops following; the target is kept.
    void _StopMoving();

    EventList OnReachedDestination;
    bool canMove = false;
    bool ReachedDestination = false;
    bool followD = false;

private:
    Ref<NavAgent> agent_;
    Ref<SceneObject> target_;
};

}  // namespace waymark::game
