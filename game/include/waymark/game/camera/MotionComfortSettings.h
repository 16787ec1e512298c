#pragma once
// On a settings screen: sliders for the strength of head bob and of camera shakes, the way the
// screen's other settings work. Each slider's change list calls its Update operation, which
// takes the slider's position within its range (minimum: off, maximum: as designed). Before its
// first frame the component puts the strengths in force into the sliders.

#include "waymark/core/Component.h"
#include "waymark/core/Ref.h"

namespace waymark {
class Slider;
}

namespace waymark::game {

class MotionComfortSettings : public Component {
public:
    Ref<Slider> HeadBobSlider;
    Ref<Slider> CameraShakeSlider;

    /// Takes the head bob slider's value as the strength of every head bob.
    void UpdateHeadBob();
    /// Takes the shake slider's value as the strength of every camera shake.
    void UpdateCameraShake();

    void Awake() override;
};

}  // namespace waymark::game
