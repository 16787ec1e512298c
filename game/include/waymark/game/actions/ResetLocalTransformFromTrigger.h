#pragma once
// Snaps the last body a Trigger saw onto its parent's origin.

#include "waymark/core/Component.h"
#include "waymark/core/Ref.h"
#include "waymark/game/interaction/Trigger.h"

namespace waymark::game {

class ResetLocalTransformFromTrigger : public Component {
public:
    void _Trigger();

    Ref<Trigger> trigger;
};

}  // namespace waymark::game
