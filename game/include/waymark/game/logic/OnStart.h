#pragma once
// A start-up trigger: raises its list once, before the component's first frame.

#include "waymark/core/Component.h"
#include "waymark/events/EventList.h"

namespace waymark::game {

class OnStart : public Component {
public:
    void Start() override { customEvent.Raise(); }

    EventList customEvent;
};

}  // namespace waymark::game
