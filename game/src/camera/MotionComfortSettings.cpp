/*
 * Connects two settings sliders to the comfort strengths that CameraHeadBob and CameraShakeSystem
 * read. Awake carries the strengths to the sliders, and the update operations carry slider
 * positions back. Strength and Show convert in opposite directions between a slider's own range
 * and 0 to 1, so a slider may use any range whose maximum is above its minimum.
 */
#include "waymark/game/camera/MotionComfortSettings.h"

#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/World.h"
#include "waymark/game/camera/CameraHeadBob.h"
#include "waymark/game/camera/CameraShakeSystem.h"
#include "waymark/ui/Slider.h"

namespace waymark::game {

namespace {

// The slider's position within its range, 0 to 1; a range of no width reads as full strength.
float Strength(const Slider& s) {
    // On a slider from 2 to 12, a value of 6 gives (6 - 2) / 10 = 0.4. The test below also catches
    // a reversed range, where the span is negative.
    const float span = s.maxValue - s.minValue;
    return span > 0.f ? (s.value - s.minValue) / span : 1.f;
}

// The reverse of Strength: 0.4 on a slider from 2 to 12 puts the handle at 6. A missing slider is
// skipped, so a screen may offer just one of the two.
void Show(Slider* s, float strength) {
    if (s) s->SetValueWithoutNotify(s->minValue + strength * (s->maxValue - s->minValue));
}

}  // namespace

void MotionComfortSettings::Awake() {
    // Without notifying: showing the strength in force is not a player's choice.
    const ComfortSettings& project = world().settings().comfort;
    // The project's value is passed along as in CameraHeadBob::BobStrength, so the slider shows
    // the strength the bob really uses.
    Show(HeadBobSlider.Get(), CameraHeadBob::Comfort().Get(project.headBob));
    Show(CameraShakeSlider.Get(), CameraShakeSystem::Comfort().Get(project.cameraShake));
}

void MotionComfortSettings::UpdateHeadBob() {
    Slider* s = HeadBobSlider.Get();
    if (!s) return ConfigError(*this, "HeadBobSlider", "is not set");
    // Set limits the result to 0 to 1 and turns NaN into 0, so a slider value outside its own
    // range needs no check here.
    CameraHeadBob::Comfort().Set(Strength(*s));
}

void MotionComfortSettings::UpdateCameraShake() {
    Slider* s = CameraShakeSlider.Get();
    if (!s) return ConfigError(*this, "CameraShakeSlider", "is not set");
    CameraShakeSystem::Comfort().Set(Strength(*s));
}

WAYMARK_COMPONENT(MotionComfortSettings, "MotionComfortSettings") {
    type.Summary(
        "Settings-screen sliders for the strength of head bob and camera shakes, kept for the "
        "run.");
    type.Field<&MotionComfortSettings::HeadBobSlider>("HeadBobSlider")
        .Doc("Slider of head bob strength (minimum off); its change list calls UpdateHeadBob.");
    type.Field<&MotionComfortSettings::CameraShakeSlider>("CameraShakeSlider")
        .Doc("Slider of shake strength (minimum off); its change list calls UpdateCameraShake.");
    type.Operation<&MotionComfortSettings::UpdateHeadBob>("UpdateHeadBob")
        .Doc("Takes the head bob slider's position as the strength of every head bob.");
    type.Operation<&MotionComfortSettings::UpdateCameraShake>("UpdateCameraShake")
        .Doc("Takes the shake slider's position as the strength of every camera shake.");
}

}  // namespace waymark::game
