/*
 * Keeps a NavAgent walking after a target and announces the arrival. _SetNpcDestination and
 * _StopMoving switch followD together with the agent's stopped state; Update then judges arrival
 * by the remaining distance and passes on the target's current position. ReachedDestination is the
 * latch that keeps one arrival from being announced on every frame.
 */
#include "waymark/game/characters/NavmeshNpcAi.h"

#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/SceneObject.h"
#include "waymark/nav/NavAgent.h"

namespace waymark::game {

namespace {
// Both comparisons are strict: exactly this distance neither arrives nor clears the arrival.
constexpr float kArrival = 0.2f;
}  // namespace

// Taken on creation, so that other components' start-up lists can already give destinations.
void NavmeshNpcAi::Awake() {
    agent_ = GetComponent<NavAgent>();
}

// Records the target and releases the agent; the position itself is sent by Update, which reads it
// afresh each time, so a moving target is followed.
void NavmeshNpcAi::_SetNpcDestination(SceneObject* target) {
    NavAgent* agent = agent_.Get();
    if (!agent) {
        ConfigError(*this, "agent", "no NavAgent on this object");
        return;
    }
    agent->isStopped = false;
    target_ = target;
    followD = true;
}

void NavmeshNpcAi::_StopMoving() {
    NavAgent* agent = agent_.Get();
    if (!agent) {
        ConfigError(*this, "agent", "no NavAgent on this object");
        return;
    }
    agent->isStopped = true;
    followD = false;
}

void NavmeshNpcAi::Update() {
    NavAgent* agent = agent_.Get();
    if (!agent) {
        ConfigError(*this, "agent", "no NavAgent on this object");
        return;
    }
    // Hold: the character's own position becomes its target.
    if (!canMove && !ReachedDestination) _SetNpcDestination(&object());
    // Example: at 0.15 units with the flag clear, the character stops and the event goes out;
    // still at 0.15 on the next frame, the flag blocks a repeat; at 0.25 it clears. Stopping and
    // setting the flag come before the raise, so a listener that gives a new destination is not
    // overruled by them.
    if (agent->remainingDistance() < kArrival && !ReachedDestination) {
        _StopMoving();
        ReachedDestination = true;
        OnReachedDestination.Raise();
    } else if (agent->remainingDistance() > kArrival && ReachedDestination) {
        ReachedDestination = false;
    }
    // Read after the arrival step, so a target given by an OnReachedDestination listener is
    // already used here.
    SceneObject* target = target_.Get();
    if (target && followD) agent->SetDestination(target->transform().position());
}

WAYMARK_COMPONENT(NavmeshNpcAi, "NavmeshNpcAi") {
    type.Summary(
        "Walks a character with a NavAgent to a target given by an event list and raises "
        "OnReachedDestination on arrival; with canMove off it holds its position.");
    type.Needs<NavAgent>(PartnerPlace::OwnObject, "agent");
    type.Field<&NavmeshNpcAi::OnReachedDestination>("OnReachedDestination")
        .Doc("Raised once each time the character arrives (within 0.2 units).");
    type.Field<&NavmeshNpcAi::canMove>("canMove")
        .Doc("False: the character holds its own position.");
    type.Field<&NavmeshNpcAi::ReachedDestination>("ReachedDestination")
        .Hidden()
        .Doc("True from arrival until the remaining distance grows beyond 0.2.");
    type.Field<&NavmeshNpcAi::followD>("followD")
        .Hidden()
        .Doc("True while the character follows its target.");
    type.Operation<&NavmeshNpcAi::_SetNpcDestination>("_SetNpcDestination")
        .Doc("Resumes the agent and follows the given object.");
    type.Operation<&NavmeshNpcAi::_StopMoving>("_StopMoving")
        .Doc("Halts the agent and stops following.");
}

}  // namespace waymark::game
