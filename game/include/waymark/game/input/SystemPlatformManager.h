#pragma once
// Decides the control scheme of the game when the level is created: desktop controls (PC) or
// touch controls (Mobile), from the designer's choice or from the running platform, and publishes
// it in staticSelectedPlatform for the player controller and level logic.

#include <cstdint>

#include "waymark/core/ClassWide.h"
#include "waymark/core/Component.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark::game {

/// The control scheme. Every value other than PC means touch controls.
enum class PlatformKind : int32_t { Auto = 0, PC = 1, Mobile = 2 };
WAYMARK_ENUM_NAMES(PlatformKind, {"Auto", 0}, {"PC", 1}, {"Mobile", 2})

class SystemPlatformManager : public Component {
public:
    void Awake() override;

    /// The level's choice; Auto asks the running platform.
    PlatformKind selectedPlatform = PlatformKind::Auto;
    /// The published decision, one for the whole run; Auto until a manager has been created.
    static inline ClassWide<PlatformKind> staticSelectedPlatform{PlatformKind::Auto};
};

}  // namespace waymark::game
