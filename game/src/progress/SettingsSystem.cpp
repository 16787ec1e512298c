#include "waymark/game/progress/SettingsSystem.h"

#include <algorithm>

#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"
#include "waymark/game/audio/AudioManager.h"
#include "waymark/game/progress/LevelManager.h"
#include "waymark/game/progress/LevelProtector.h"
#include "waymark/level/LintView.h"
#include "waymark/save/KeptValues.h"

namespace waymark::game {

void SettingsSystem::Awake() {
    // A level opened on its own runs one frame before scene 0 replaces it: a settings screen of
    // that frame must not register and keep its whole interface across loads (scene 0's or the
    // level's next copy registers instead). The level's protector is looked for here rather than
    // asked whether it has routed yet, since it may awake after this screen.
    routedThroughInit_ = !LevelManager::instance.Get() && world().FindAny<LevelProtector>();
    if (routedThroughInit_) return;
    // The first one registers and persists; a later screen defers to it rather than replacing
    // it, so reloading a level with a settings screen does not pile up persistent objects.
    if (instance.Register(*this)) world().DontDestroyOnLoad(object());
    playerManager = Ref<PlayerControlerManager>(world().FindAny<PlayerControlerManager>());
}

void SettingsSystem::Start() {
    if (routedThroughInit_) return;
    if (*Sensitivity == 0.f) {
        Sensitivity = 50.f;
        if (PlayerControlerManager* p = playerManager.Get()) p->SensitivityMultiplier = 1.f;
    }
    // Setting a slider notifies its change list only when the value changes: that list's
    // Update operations carry the stored values to the player and the mixer.
    if (Slider* s = SensitivitySlider.Get()) s->SetValue(*Sensitivity);
    if (*Audio == 0.f) Audio = 50.f;
    if (Slider* s = AudioSlider.Get()) s->SetValue(*Audio);
    // The first toggle of the run gives the setting its starting state; once the setting has one
    // (taken from a toggle, chosen by the player, or brought back on from a save), each screen's
    // toggle shows it instead, quietly, so that a level's screen does not undo the title's choice.
    if (Toggle* t = JumpscareToggle.Get()) {
        if (*jumpscareChosen_ || *LoudJumpscares) {
            t->isOn = *LoudJumpscares;
        } else {
            LoudJumpscares = t->isOn;
            jumpscareChosen_ = true;
        }
    }
}

void SettingsSystem::UpdateSensetivity() {
    Slider* s = SensitivitySlider.Get();
    if (!s) return ConfigError(*this, "SensitivitySlider", "is not set");
    Sensitivity = s->value;
    if (PlayerControlerManager* p = playerManager.Get())
        p->SensitivityMultiplier = *Sensitivity / 50.f;
}

void SettingsSystem::UpdateAudio() {
    Slider* s = AudioSlider.Get();
    if (!s) return ConfigError(*this, "AudioSlider", "is not set");
    Audio = s->value;
    AudioManager* audio = AudioManager::instance.Get();
    if (!audio) return ConfigError(*this, "AudioManager.instance", "no audio manager registered");
    audio->UpdateAudio(*Audio);
}

void SettingsSystem::UpdateJumpscareToggle() {
    Toggle* t = JumpscareToggle.Get();
    if (!t) return ConfigError(*this, "JumpscareToggle", "is not set");
    LoudJumpscares = t->isOn;
    jumpscareChosen_ = true;
}

namespace {

// The settings are kept in slider units from 0 to 100 (50 neutral); a slider left at its own
// 0..1 range turns the stored 50 into 1 and the look sensitivity into a fiftieth.
void CheckSliderRanges(LintView& v) {
    for (const char* field : {"SensitivitySlider", "AudioSlider"}) {
        const int o = v.Reference(field);
        if (o < 0) continue;
        std::optional<LintView> slider = v.Partner(o, TypeOf<Slider>());
        if (!slider) continue;
        const float top = std::max(slider->Float("minValue"), slider->Float("maxValue"));
        if (top < 50.f)
            v.Warn(field, Concat("the slider \"", v.ObjectName(o), "\" ends at ", top,
                                 ", but the setting is kept from 0 to 100 (50 neutral): give it "
                                 "a maxValue of 100"));
    }
}

}  // namespace
// Between runs too, when the project keeps saves. Slider ranges are level data, so any finite
// value comes back.
WAYMARK_KEPT_VALUE("SettingsSystem.Sensitivity", SettingsSystem::Sensitivity, -1e9f, 1e9f);
WAYMARK_KEPT_VALUE("SettingsSystem.Audio", SettingsSystem::Audio, -1e9f, 1e9f);
WAYMARK_KEPT_VALUE("SettingsSystem.LoudJumpscares", SettingsSystem::LoudJumpscares);

WAYMARK_COMPONENT(SettingsSystem, "SettingsSystem") {
    type.AwakesFirst();
    type.Lint(&CheckSliderRanges);
    type.Summary(
        "The player's settings screen: look sensitivity, master volume and loud jumpscares, kept "
        "for the run of the application.");
    type.Field<&SettingsSystem::SensitivitySlider>("SensitivitySlider")
        .Doc(
            "Slider of the look sensitivity (50 is neutral); its change list calls "
            "UpdateSensetivity.");
    type.Field<&SettingsSystem::AudioSlider>("AudioSlider")
        .Doc("Slider of the master volume; its change list calls UpdateAudio.");
    type.Field<&SettingsSystem::JumpscareToggle>("JumpscareToggle")
        .Doc("Toggle of loud jumpscares; its change list calls UpdateJumpscareToggle.");
    type.Field<&SettingsSystem::playerManager>("playerManager")
        .Hidden()
        .Doc("The player controller found at start, whose SensitivityMultiplier is driven.");
    type.Operation<&SettingsSystem::UpdateSensetivity>("UpdateSensetivity")
        .Doc("Takes the sensitivity slider's value; the multiplier becomes value / 50.");
    type.Operation<&SettingsSystem::UpdateAudio>("UpdateAudio")
        .Doc("Takes the volume slider's value and hands it to the audio manager.");
    type.Operation<&SettingsSystem::UpdateJumpscareToggle>("UpdateJumpscareToggle")
        .Doc("Takes the jumpscare toggle's state.");
}

}  // namespace waymark::game
