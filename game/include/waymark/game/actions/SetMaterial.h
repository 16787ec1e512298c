#pragma once
// Re-skins the render component of every listed object.

#include <vector>

#include "waymark/core/Component.h"
#include "waymark/core/Ref.h"
#include "waymark/render/Material.h"

namespace waymark::game {

class SetMaterial : public Component {
public:
    void _SetMaterial(Material* material);

    std::vector<Ref<SceneObject>> Objects;
};

}  // namespace waymark::game
