#pragma once
// Level logic on the control scheme: _Check raises OnPc or OnMobile according to the decision
// SystemPlatformManager published (levels use it to show or hide on-screen controls).

#include "waymark/core/Component.h"
#include "waymark/events/EventList.h"

namespace waymark::game {

class SystemPlatformChecker : public Component {
public:
    /// Raises OnMobile or OnPc after a log line; nothing while no decision has been made.
    void _Check();

    EventList OnPc;
    EventList OnMobile;
};

}  // namespace waymark::game
