#include "waymark/game/input/SystemPlatformChecker.h"

#include "waymark/core/Log.h"
#include "waymark/game/input/SystemPlatformManager.h"

namespace waymark::game {

void SystemPlatformChecker::_Check() {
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
    type.Field<&SystemPlatformChecker::OnPc>("OnPc");
    type.Field<&SystemPlatformChecker::OnMobile>("OnMobile");
    type.Operation<&SystemPlatformChecker::_Check>("_Check");
}

}  // namespace waymark::game
