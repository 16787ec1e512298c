/*
 * Filters collisions by the other object's tag, logs the first contact point, keeps the collision
 * and raises OnCollision.
 */
#include "waymark/game/interaction/collisionContact.h"

#include <cmath>
#include <cstdio>

#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"

namespace waymark::game {

void collisionContact::OnCollisionEnter(const CollisionInfo& collision) {
    Log::Info("COLLISION?");
    const SceneObject* other = collision.object.Get();
    // The empty check guards front() below. A collision that fails one of these tests leaves
    // _collision as it was and raises nothing.
    if (!other || !other->CompareTag(targetTag) || collision.contacts.empty()) return;
    const Vec3 p = collision.contacts.front().point;
    // Values that round to zero print as 0.00, never -0.00.
    auto shown = [](float v) { return std::fabs(v) < 0.005f ? 0.f : v; };
    // Very large coordinates may not fit; snprintf then cuts the text and still ends it with a
    // null.
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", shown(p.x), shown(p.y), shown(p.z));
    Log::Info(text);
    // Stored before the raise, so the list's entries can read the collision that set them off.
    _collision = collision;
    OnCollision.Raise();
}

WAYMARK_COMPONENT(collisionContact, "collisionContact") {
    type.Summary("On a colliding body: raises a list when it collides with an object of one tag.");
    type.Field<&collisionContact::targetTag>("targetTag").Doc("The tag that counts.");
    type.Field<&collisionContact::OnCollision>("OnCollision")
        .Doc("Raised on a collision with an object of targetTag.");
    type.Field<&collisionContact::_collision>("_collision")
        .Hidden()
        .Doc("The last counted collision.");
}

}  // namespace waymark::game
