/*
 * Holds what an agent has been asked to do as state and flags, which NavSystem reads in its
 * OnAfterUpdate: until then neither SetDestination nor Warp touches the crowd. Enabling an agent
 * adds it to its world's NavSystem and disabling removes it along with its place in the crowd. The
 * registration at the end publishes the designer fields.
 */
#include "waymark/nav/NavAgent.h"

#include <limits>

#include "waymark/core/Transform.h"
#include "waymark/nav/NavSystem.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

void NavAgent::SetDestination(Vec3 target) {
    // Small moves of a followed target do not plan a new path each frame; the request is
    // compared with the last one handed to the crowd, so slow drifts still add up to one.
    if (!hasDestination_ || glm::distance(target, requested_) > 0.05f) requestPending_ = true;
    // Stored even when no request is raised. With steps of 0.02, the third lies 0.06 from
    // requested_, past the 0.05 limit, and asks for a path.
    destination_ = target;
    hasDestination_ = true;
}

float NavAgent::remainingDistance() const {
    // Infinity keeps a "close enough" test from passing for an agent that was sent nowhere.
    if (!hasDestination_) return std::numeric_limits<float>::infinity();
    if (!system_) return glm::distance(transform().position(), destination_);
    return system_->RemainingDistance(*this);
}

void NavAgent::Warp(Vec3 position) {
    transform().SetPosition(position);
    // Makes NavSystem drop the agent's crowd slot and join it again at the new position on its
    // next update, however short the move.
    warpPending_ = true;
}

void NavAgent::OnEnable() {
    system_ = &NavSystem::Of(world());
    system_->Add(*this);
}

void NavAgent::OnDisable() {
    // The destination survives, so joining the crowd after the next enable requests its path
    // again.
    if (system_) system_->Remove(*this);
}

WAYMARK_COMPONENT(NavAgent, "NavAgent") {
    type.Summary(
        "Walks its object along the scene's navigation mesh to a destination, steering round "
        "other agents.");
    type.Field<&NavAgent::speed>("speed").Min(0).Doc(
        "Top speed along the path, in units per second.");
    type.Field<&NavAgent::acceleration>("acceleration").Min(0)
        .Doc("How fast the agent gains or loses speed, in units per second squared.");
    type.Field<&NavAgent::angularSpeed>("angularSpeed").Min(0)
        .Doc("How fast the object turns toward where it walks, in degrees per second.");
    type.Field<&NavAgent::stoppingDistance>("stoppingDistance").Min(0)
        .Doc("The agent stops this far short of its destination.");
    type.Field<&NavAgent::radius>("radius").Min(0).Doc(
        "The agent's radius for steering round others.");
    type.Field<&NavAgent::height>("height").Min(0).Doc("The agent's height.");
    type.Field<&NavAgent::isStopped>("isStopped")
        .Doc("True halts the agent on the spot; false lets it move on to its destination.");
}

}  // namespace waymark
