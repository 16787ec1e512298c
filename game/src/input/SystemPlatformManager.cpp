/*
 * Settles the control scheme in Awake and copies it into staticSelectedPlatform, where
 * SystemPlatformChecker reads it. A scheme set in the level wins; only Auto consults the running
 * platform.
 */
#include "waymark/game/input/SystemPlatformManager.h"

#include "waymark/core/Log.h"
#include "waymark/platform/Platform.h"

namespace waymark::game {

void SystemPlatformManager::Awake() {
    if (selectedPlatform == PlatformKind::Auto) {
        // Desktop controls only on the Windows and macOS desktop players; everything else
        // (phones, editors, other desktops) gets touch controls.
        switch (Platform::Running()) {
            case RuntimePlatform::WindowsPlayer:
            case RuntimePlatform::OSXPlayer:
                selectedPlatform = PlatformKind::PC;
                Log::Info("Current Platform: PC");
                break;
            default:
                selectedPlatform = PlatformKind::Mobile;
                Log::Info("Current Platform: Mobile");
                break;
        }
    }
    // Published on both paths, so a level that fixes PC gets PC even on a phone. The switch has
    // already replaced Auto by then, so Auto itself is not published from here.
    staticSelectedPlatform = selectedPlatform;
}

WAYMARK_COMPONENT(SystemPlatformManager, "SystemPlatformManager") {
    type.AwakesFirst();
    type.Summary(
        "Decides the control scheme when created (desktop or touch) and publishes it for the whole "
        "game.");
    type.Field<&SystemPlatformManager::selectedPlatform>("selectedPlatform")
        .Doc("The level's choice; Auto asks the running platform.");
}

}  // namespace waymark::game
