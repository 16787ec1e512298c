/*
 * Registers the PhysicsListener interface, which contact delivery looks up on components.
 */
#include "waymark/physics/PhysicsListener.h"

#include "waymark/core/Component.h"
#include "waymark/core/ComponentInterface.h"

namespace waymark {
WAYMARK_COMPONENT_INTERFACE(PhysicsListener);
}  // namespace waymark
