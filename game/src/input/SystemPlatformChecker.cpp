/*
 * Turns the published control scheme into an event for the level. _Check reads
 * SystemPlatformManager::staticSelectedPlatform afresh on each call, so it must run after that
 * manager's Awake has published a choice.
 */
#include "waymark/game/input/SystemPlatformChecker.h"

#include "waymark/core/Log.h"
#include "waymark/game/input/SystemPlatformManager.h"

namespace waymark::game {

void SystemPlatformChecker::_Check() {
    // Only Mobile and PC are answered: if the published value is still Auto, neither list is
    // raised and nothing is logged.
    const PlatformKind decision = *SystemPlatformManager::staticSelectedPlatform;
    if (decision == PlatformKind::Mobile) {
        Log::Info("Running on a mobile platform.");
        OnMobile.Raise();
    } else if (decision == PlatformKind::PC) {
        Log::Info("Running on a PC or Mac platform.");
        OnPc.Raise();
    }
}

WAYMARK_COMPONENT(SystemPlatformChecker, "SystemPlatformChecker") {
    type.Summary("Raises one of two lists for the control scheme in use: desktop or touch.");
    type.Field<&SystemPlatformChecker::OnPc>("OnPc").Doc(
        "Raised by _Check when the control scheme is PC.");
    type.Field<&SystemPlatformChecker::OnMobile>("OnMobile")
        .Doc("Raised by _Check when the control scheme is Mobile.");
    type.Operation<&SystemPlatformChecker::_Check>("_Check").Doc(
        "Raises OnPc or OnMobile for the published control scheme.");
}

}  // namespace waymark::game
