#pragma once
// The target side of tap and shot rays: raises its list when one hits this object.

#include "waymark/core/Component.h"
#include "waymark/events/EventList.h"

namespace waymark::game {

class RaycastReceiver : public Component {
public:
    void _RunFunction() { customEvent.Raise(); }

    EventList customEvent;
};

}  // namespace waymark::game
