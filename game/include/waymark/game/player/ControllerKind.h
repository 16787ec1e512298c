#pragma once
// Which movement component the player controller attaches: a rigid body moved by the
// simulation, or a kinematic character mover.

#include <cstdint>

#include "waymark/reflect/TypeRegistry.h"

namespace waymark::game {

enum class ControllerKind : int32_t { RigidbodyController = 0, CharacterController = 1 };
WAYMARK_ENUM_NAMES(ControllerKind, {"RigidbodyController", 0}, {"CharacterController", 1})

}  // namespace waymark::game
