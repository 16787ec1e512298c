/*
 * Moves Target to where a collision sensor recorded a touch, and logs that point. The sensor holds
 * the collision, and this component reads whatever is there when _Trigger is called.
 */
#include "waymark/game/actions/SetTransformToCollisionContact.h"

#include <cstdio>

#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Log.h"

namespace waymark::game {

void SetTransformToCollisionContact::_Trigger() {
    if (!Target) return ConfigError(*this, "Target", "is not set");
    collisionContact* sensor = _collisionContact.Get();
    if (!sensor) return ConfigError(*this, "_collisionContact", "is not set");
    // Calling front() on an empty list is undefined behaviour, so this check has to come first.
    if (sensor->_collision.contacts.empty())
        return ConfigError(*this, "_collisionContact", "has recorded no collision yet");
    // With several contacts the first one is used, not an average.
    Vec3 p = sensor->_collision.contacts.front().point;
    Target->transform().SetPosition(p);
    char text[96];
    // snprintf stops at the buffer's 96 bytes, so huge coordinates shorten the message instead of
    // overrunning it.
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    Log::Info(text);
}

WAYMARK_COMPONENT(SetTransformToCollisionContact, "SetTransformToCollisionContact") {
    using S = SetTransformToCollisionContact;
    type.Summary("Moves Target to the first contact point of a collision sensor's last hit.");
    type.Field<&S::Target>("Target").Required().Doc("The object placed at the contact.");
    type.Field<&S::_collisionContact>("_collisionContact")
        .Required()
        .Doc("The collisionContact sensor whose last collision is used.");
    type.Operation<&S::_Trigger>("_Trigger").Doc("Moves Target to the contact and logs the point.");
}

}  // namespace waymark::game
