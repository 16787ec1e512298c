#pragma once
// The scene's directional light: it shines along its object's forward direction. The first
// active light is used; a scene without one gets a default light from above.

#include "waymark/core/Component.h"
#include "waymark/core/Math.h"

namespace waymark {

class Light : public Component {
public:
    Color color{1.f, 0.96f, 0.9f, 1.f};
    float intensity = 1.f;
    /// Light that reaches every surface regardless of its direction.
    Color ambient{0.32f, 0.33f, 0.36f, 1.f};

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace waymark
