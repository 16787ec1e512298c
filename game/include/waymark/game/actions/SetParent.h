#pragma once
// Re-parents childObj under parentObj (none: the top level), keeping its world placement.

#include "waymark/core/Component.h"
#include "waymark/core/Ref.h"

namespace waymark::game {

class SetParent : public Component {
public:
    void _Trigger();

    Ref<SceneObject> childObj;
    Ref<SceneObject> parentObj;
};

}  // namespace waymark::game
