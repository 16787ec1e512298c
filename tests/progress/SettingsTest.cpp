/*
 * Runs a settings screen through real frames and checks how the slider, the stored settings and
 * the player's multiplier follow one another. Screen() builds a slider and the component that owns
 * it, and the first Step() starts that component, which brings the slider and the stored value
 * into line. After that, each SetValue() goes through the change list to UpdateSensetivity and on
 * to the player. The stored values are reached through the class, not a screen, so a later screen
 * picks up what an earlier one left.
 */
#include <gtest/gtest.h>

#include "support/WorldFixture.h"
#include "waymark/core/SceneObject.h"
#include "waymark/game/player/PlayerControlerManager.h"
#include "waymark/game/progress/SettingsSystem.h"
#include "waymark/ui/Slider.h"

namespace waymark::test {
namespace {

using game::SettingsSystem;

class SettingsTest : public WorldFixture {
protected:
    SettingsTest() { player = &Create("Player").AddComponent<game::PlayerControlerManager>(); }
    // A settings screen as a level wires it: the slider's change list calls UpdateSensetivity.
    SettingsSystem& Screen(float authored) {
        SceneObject& o = Create("Settings");
        auto& settings = o.AddComponent<SettingsSystem>();
        slider = &Create("Sensitivity", &o).AddComponent<Slider>();
        slider->maxValue = 100.f;
        // Assigned straight to the field before the first step, so the component meets it as
        // authored data when it starts.
        slider->value = authored;
        slider->onValueChanged.AddEntry(
            settings, *TypeOf<SettingsSystem>().FindOperation("UpdateSensetivity"));
        settings.SensitivitySlider = Ref<Slider>(slider);
        changes = 0;
        // Counts from here on, for the newest slider and for those of earlier screens, whose
        // listeners raise the same counter.
        slider->onValueChanged.AddListener([this] { ++changes; });
        return settings;
    }
    game::PlayerControlerManager* player = nullptr;
    Slider* slider = nullptr;
    int changes = 0;
};

TEST_F(SettingsTest, SliderDrivesTheMultiplierAndValuesOutliveTheScreen) {
    SettingsSystem& first = Screen(50.f);
    // A wrong value on purpose: only the start can bring it back to 1, since the slider sends no
    // change.
    player->SensitivityMultiplier = 3.f;
    Step();
    EXPECT_EQ(*SettingsSystem::Sensitivity, 50.f);
    EXPECT_EQ(player->SensitivityMultiplier, 1.f);
    EXPECT_EQ(changes, 0) << "authored at 50: no change notification";
    EXPECT_EQ(SettingsSystem::instance.Get(), &first);

    // The multiplier is the value over 50, so 100 gives 2 and 25 gives 0.5. The closing move to 0
    // leaves the stored value that the next screen treats as unset.
    const struct { float value, multiplier; } moves[] = {{100.f, 2.f}, {25.f, 0.5f}, {0.f, 0.f}};
    for (const auto& m : moves) {
        slider->SetValue(m.value);
        EXPECT_FLOAT_EQ(player->SensitivityMultiplier, m.multiplier) << m.value;
    }

    // A later screen (a reloaded level): the stored 0 counts as unset and becomes 50 again; the
    // first screen stays registered.
    SettingsSystem& second = Screen(10.f);
    Step();
    EXPECT_EQ(*SettingsSystem::Sensitivity, 50.f);
    EXPECT_EQ(slider->value, 50.f);
    EXPECT_EQ(changes, 1) << "moved from 10 to the stored 50";
    EXPECT_EQ(player->SensitivityMultiplier, 1.f);
    EXPECT_EQ(SettingsSystem::instance.Get(), &first) << "later screens defer to the first";
    EXPECT_NE(&second, &first);

    // Stores 80 through the second screen's slider. The third screen is authored at 50 and must
    // show 80 instead, for a multiplier of 80 / 50 = 1.6.
    slider->SetValue(80.f);
    world->Destroy(second.object());
    Step();
    Screen(50.f);
    Step();
    EXPECT_EQ(slider->value, 80.f) << "the value survives the screen";
    EXPECT_FLOAT_EQ(player->SensitivityMultiplier, 1.6f);
}

TEST_F(SettingsTest, MissingControlsAndAudioManagerAreReported) {
    SettingsSystem& s = Create("Settings").AddComponent<SettingsSystem>();
    Step();
    // Drops whatever the start logged, so the list below holds just the errors of the two calls.
    log.lines.clear();
    s.UpdateAudio();
    s.UpdateJumpscareToggle();
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "(Settings) [SettingsSystem.AudioSlider]: is not set",
                            "(Settings) [SettingsSystem.JumpscareToggle]: is not set"}));
    EXPECT_EQ(*SettingsSystem::Audio, 50.f) << "set at the first start";
}

}  // namespace
}  // namespace waymark::test
