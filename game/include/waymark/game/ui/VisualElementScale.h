#pragma once
// Scales one element of the interface document on its object once, when it starts: from _from
// (when _initOnStart) or its current scale, to _to.

#include "waymark/game/ui/VisualElementTween.h"

namespace waymark::game {

class VisualElementScale : public VisualElementTween {
public:
    Vec2 _from{0.f};
    Vec2 _to{0.f};

    void Start() override;
};

}  // namespace waymark::game
