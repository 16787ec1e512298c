#include "waymark/game/progress/LevelProtector.h"

#include "waymark/game/progress/LevelManager.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark::game {

void LevelProtector::Awake() {
    LevelManager::ProtectMyLevel(&object());
}

WAYMARK_COMPONENT(LevelProtector, "LevelProtector") {}

}  // namespace waymark::game
