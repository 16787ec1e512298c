#include "waymark/game/characters/morvekChaseAI.h"

#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/SceneObject.h"
#include "waymark/nav/NavAgent.h"

namespace waymark::game {

// Taken on creation, so that other components' start-up lists can already give destinations.
void morvekChaseAI::Awake() {
    agent_ = GetComponent<NavAgent>();
}

void morvekChaseAI::Update() {
    NavAgent* agent = agent_.Get();
    if (!agent) {
        ConfigError(*this, "agent", "no NavAgent on this object");
        return;
    }
    // The own transform is live: after GoBack the destination is wherever the character is.
    if (goingBack) {
        agent->SetDestination(transform().position());
        return;
    }
    SceneObject* target = player.Get();
    if (!target) {
        ConfigError(*this, "player", "is not set");
        return;
    }
    agent->SetDestination(target->transform().position());
}

WAYMARK_COMPONENT(morvekChaseAI, "morvekChaseAI") {
    type.Summary("Makes a character with a NavAgent chase the player until GoBack is called.");
    type.Needs<NavAgent>(PartnerPlace::OwnObject, "agent");
    type.Field<&morvekChaseAI::player>("player").Required().Doc(
        "The player's body; chased until GoBack.");
    type.Field<&morvekChaseAI::goingBack>("goingBack")
        .Hidden()
        .Doc("Set by GoBack; never cleared.");
    type.Operation<&morvekChaseAI::GoBack>("GoBack")
        .Doc("Stops the chase for good: the character comes to rest where it is.");
}

}  // namespace waymark::game
