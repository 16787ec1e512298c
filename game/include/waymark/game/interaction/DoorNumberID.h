#pragma once
// Shows a door's number: of one plate object per number, only the door's own stays active.

#include <vector>

#include "waymark/core/Component.h"
#include "waymark/core/Ref.h"

namespace waymark::game {

class DoorSystem;

class DoorNumberID : public Component {
public:
    void Awake() override;

    Ref<DoorSystem> _DoorSystem;
    std::vector<Ref<SceneObject>> DoorNumGameobjets;
};

}  // namespace waymark::game
