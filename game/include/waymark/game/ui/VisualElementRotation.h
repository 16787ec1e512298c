#pragma once
// Turns one element of the interface document on its object once, when it starts: from _from
// (when _initOnStart) or its current angle, to _to degrees.

#include "waymark/game/ui/VisualElementTween.h"

namespace waymark::game {

class VisualElementRotation : public VisualElementTween {
public:
    float _from = 0.f;
    float _to = 0.f;

    void Start() override;
};

}  // namespace waymark::game
