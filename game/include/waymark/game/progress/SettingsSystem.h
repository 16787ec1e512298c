#pragma once
// The player's settings (look sensitivity, master volume, loud jumpscares), kept in class-wide
// values for the run of the application and shown on a settings screen's sliders and toggle.
// The sliders' change lists call the Update operations, which push the values to the player
// controller and the audio manager. The first settings component registers and is kept across
// scene loads; later ones defer to it and only drive their own screen.

#include "waymark/core/ClassWide.h"
#include "waymark/core/Component.h"
#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Ref.h"
#include "waymark/game/player/PlayerControlerManager.h"
#include "waymark/ui/Slider.h"
#include "waymark/ui/Toggle.h"

namespace waymark::game {

class SettingsSystem : public Component {
public:
    void UpdateSensetivity();
    void UpdateAudio();
    void UpdateJumpscareToggle();

    void Awake() override;
    void Start() override;

    static inline FirstRegistered<SettingsSystem> instance{};
    /// Slider units; 0 counts as not set yet and becomes 50 (neutral) at the next start.
    static inline ClassWide<float> Sensitivity{0.f};
    static inline ClassWide<float> Audio{0.f};
    static inline ClassWide<bool> LoudJumpscares{false};

    Ref<Slider> SensitivitySlider;
    Ref<Slider> AudioSlider;
    Ref<Toggle> JumpscareToggle;
    Ref<PlayerControlerManager> playerManager;

private:
    bool routedThroughInit_ = false;  // opened alone: this frame's screen stays out of the way
    /// Whether LoudJumpscares has been given a state this run (by a toggle's start or change).
    static inline ClassWide<bool> jumpscareChosen_{false};
};

}  // namespace waymark::game
