#pragma once
// Shows or hides a list of objects.

#include <vector>
#include "waymark/core/Component.h"
#include "waymark/core/Ref.h"

namespace waymark::game {

class ObjectActivator : public Component {
public:
    void _ActivateObject() { SetAll(true); }
    void _DeactivateObject() { SetAll(false); }

    std::vector<Ref<SceneObject>> Objects;

private:
    void SetAll(bool active);
};

}  // namespace waymark::game
