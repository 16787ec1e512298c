#pragma once
// A relay: one place for several lists to call, which raises its own list.

#include "waymark/core/Component.h"
#include "waymark/events/EventList.h"

namespace waymark::game {

class FunctionEvent : public Component {
public:
    /// Raises OnEvent.
    void _Trigger() { OnEvent.Raise(); }

    EventList OnEvent;
};

}  // namespace waymark::game
