#pragma once
// Fades one element of the interface document on its object once, when it starts: from _from
// (when _initOnStart) or the element's current opacity, to _to.

#include "waymark/game/ui/VisualElementTween.h"

namespace waymark::game {

class VisualElementFade : public VisualElementTween {
public:
    float _from = 0.f;
    float _to = 0.f;

    void Awake() override;
    void Start() override;
};

}  // namespace waymark::game
