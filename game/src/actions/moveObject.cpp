/*
 * Shifts its object every frame in proportion to the frame's delta time while canMove holds, and
 * registers the operations that start and stop the travel.
 */
#include "waymark/game/actions/moveObject.h"

namespace waymark::game {

void moveObject::Update() {
    // Direction is not normalised here, so its length scales the pace: a length of 2 with speed 3
    // covers 6 units per second.
    if (canMove) transform().Translate(Direction * speed * time().deltaTime, false);
}

WAYMARK_COMPONENT(moveObject, "moveObject") {
    type.Summary("Moves its object along its own axes every frame while canMove.");
    type.Field<&moveObject::Direction>("Direction")
        .Doc("Direction of travel in the object's axes.");
    type.Field<&moveObject::speed>("speed").Doc("Units per second, multiplied with Direction.");
    type.Field<&moveObject::canMove>("canMove").Doc("Travel runs only while true.");
    type.Operation<&moveObject::_StartMovement>("_StartMovement").Doc("Starts the travel.");
    type.Operation<&moveObject::_StopMovement>("_StopMovement").Doc("Stops the travel.");
}

}  // namespace waymark::game
