/*
 * Drives the game's audio components from small JSON levels and checks the volumes, play records
 * and error lines that result. Tests that load a level first write the files it names and pick the
 * silent output, so both are in place when the components come to life. Time moves only through
 * Step, 0.02 s a frame, which makes each fade's expected volume plain arithmetic: frames times
 * 0.02 times speed. The first test stands apart and checks the volume curve on its own, without a
 * world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AudioFixture.h"
#include "waymark/audio/AudioMixer.h"
#include "waymark/game/audio/AudioFadeOutIn.h"
#include "waymark/game/audio/AudioManager.h"
#include "waymark/game/audio/AudioPlayer.h"
#include "waymark/game/logic/FunctionEvent.h"

namespace waymark::test {
namespace {

using game::AudioFadeOutIn;
using game::AudioManager;
using game::AudioPlayer;

TEST(AudioManagerLevelTest, VolumeSettingToDecibels) {
    const float inf = std::numeric_limits<float>::infinity();
    // The rows fit 50 * log10(volume) - 80, held between -80 and 20. A volume of 50 gives 50 *
    // 1.69897 - 80 = 4.9485; 0.5 would give about -95 and 1000 would give 70, so they stop at the
    // two ends. Zero, negative values and NaN have no usable logarithm and take the floor.
    const struct {
        float volume, db;
    } cases[] = {{0.f, -80.f},  {1.f, -80.f},   {0.5f, -80.f}, {-5.f, -80.f},
                 {NAN, -80.f},  {-inf, -80.f},  {10.f, -30.f}, {50.f, 4.9485f},
                 {100.f, 20.f}, {1000.f, 20.f}, {inf, 20.f}};
    for (const auto& c : cases) {
        const float db = AudioManager::VolumeToDecibels(c.volume);
        EXPECT_FALSE(std::isnan(db)) << c.volume;
        EXPECT_NEAR(db, c.db, 1e-3f) << c.volume;
    }
}

class AudioComponentsTest : public AudioFixture {
protected:
    // Must run before the level is loaded, because the level names this file. MasterVolume has to
    // be exposed here for GetFloat to find it later.
    void WriteMixer() {
        WriteText("Master.mixer.json", R"({"exposedParameters": {"MasterVolume": 0}})");
    }
};

TEST_F(AudioComponentsTest, ManagerSetsMasterVolumeOnItsMixerAndTheFirstRegisters) {
    WriteMixer();
    const char* level = R"({"objects": [
        {"name": "Audio", "components": [{"type": "AudioManager",
                                           "audioMixer": "Master.mixer.json"}]},
        {"name": "Second", "components": [{"type": "AudioManager"}]}]})";
    AudioSystem& audio = UseOutput(AudioOutput::Silent);
    auto errors = LoadLevelSnippet(*world, level);
    ASSERT_TRUE(errors.empty()) << errors.front();
    AudioManager* first = world->FindObject("Audio")->GetComponent<AudioManager>();
    ASSERT_EQ(AudioManager::instance.Get(), first);
    ASSERT_NE(first->audioMixer, nullptr);
    EXPECT_EQ(audio.mixer(), first->audioMixer);

    float db = 0.f;
    for (auto [volume, expected] :
         {std::pair{10.f, -30.f}, {0.f, -80.f}, {100.f, 20.f}, {NAN, -80.f}}) {
        // The decibel value can be read from the mixer at once, while the listener's gain is
        // checked a frame later. The gain is 10^(db / 20), so -30 dB is about 0.0316 and 20 dB is
        // 10.
        AudioManager::instance->UpdateAudio(volume);
        ASSERT_TRUE(first->audioMixer->GetFloat("MasterVolume", db));
        EXPECT_FLOAT_EQ(db, expected) << volume;
        Step(1);
        EXPECT_NEAR(audio.listenerGain(), std::pow(10.f, expected / 20.f), 1e-4f);
    }

    // The second manager has no mixer: a configuration error, nothing else changes.
    world->FindObject("Second")->GetComponent<AudioManager>()->UpdateAudio(50.f);
    EXPECT_EQ(Errors(), std::vector<std::string>{"(Second) [AudioManager.audioMixer]: is not set"});
    EXPECT_EQ(audio.mixer(), first->audioMixer);

    // Once the first is gone, the next to be created registers.
    world->Destroy(first->object());
    Step(1);
    // "Second" is still in the world but does not move into the vacated place; the instance stays
    // null until another manager is created.
    EXPECT_EQ(AudioManager::instance.Get(), nullptr);
    SceneObject& later = Create("Later");
    auto& third = later.AddComponent<AudioManager>();
    EXPECT_EQ(AudioManager::instance.Get(), &third);
}

TEST_F(AudioComponentsTest, PlayerPlaysClipsFromEventListsAndFadesAtOneUnitPerSecond) {
    WriteFile("sounds/click.wav", WavBytes(Tone(0.05f)));
    WriteFile("sounds/bell.wav", WavBytes(Tone(0.05f)));
    const char* level = R"({"objects": [
        {"name": "Radio", "components": [
            {"type": "SoundSource", "clip": "sounds/click.wav", "volume": 0.8},
            {"type": "AudioPlayer"}]},
        {"name": "Button", "components": [{"type": "FunctionEvent", "OnEvent": [
            {"target": "Radio", "component": "AudioPlayer", "operation": "_PlayAudioClip",
             "argument": "sounds/bell.wav"},
            {"target": "Radio", "component": "AudioPlayer", "operation": "_PlayAudioSource"}]}]}]})";
    AudioSystem& audio = UseOutput(AudioOutput::Silent);
    auto errors = LoadLevelSnippet(*world, level);
    ASSERT_TRUE(errors.empty()) << errors.front();
    Step(1);
    auto* player = world->FindObject("Radio")->GetComponent<AudioPlayer>();
    auto* source = world->FindObject("Radio")->GetComponent<SoundSource>();
    // The player takes both volumes from its source, here the level's 0.8. They are the level that
    // FadeIn later climbs back to.
    EXPECT_FLOAT_EQ(player->startVolume, 0.8f);
    EXPECT_FLOAT_EQ(player->targetVolume, 0.8f);

    // The two entries run in list order. The first hands bell to the source and plays it, so the
    // second, which plays whatever the source holds, is heard as bell and not as the click from
    // the level.
    world->FindObject("Button")->GetComponent<game::FunctionEvent>()->_Trigger();
    ASSERT_EQ(audio.plays().size(), 2u);
    EXPECT_EQ(audio.plays()[0].clip->name(), "bell");
    EXPECT_EQ(audio.plays()[1].clip->name(), "bell") << "the source keeps the clip it was given";

    player->FadeOut();
    Step(39);  // 0.78 s at 1 unit per second
    EXPECT_NEAR(source->volume(), 0.02f, 1e-4f);
    // Two more frames would take 0.02 down to -0.02, so this shows the fade stopping at 0.
    Step(2);
    EXPECT_FLOAT_EQ(source->volume(), 0.f);
    player->FadeIn();
    Step(20);
    EXPECT_NEAR(source->volume(), 0.4f, 1e-4f);
    // Paused: the fade stands still.
    world->time().timeScale = 0.f;
    Step(20);
    EXPECT_NEAR(source->volume(), 0.4f, 1e-4f);
    world->time().timeScale = 1.f;
    // 30 frames could add 0.6 and carry 0.4 to 1.0, so the fade must stop near its 0.8 target. The
    // tolerance is one 0.02 step plus a little for rounding.
    Step(30);
    EXPECT_NEAR(source->volume(), 0.8f, 0.021f) << "reached to within one frame's step";
}

TEST_F(AudioComponentsTest, PlayerWithoutSourceReportsOnce) {
    SceneObject& o = Create("Lonely");
    auto& player = o.AddComponent<AudioPlayer>();
    Step(1);
    // Both calls need the source, and frames go by after them, yet the missing source gives a
    // single line.
    player._PlayAudioSource();
    player.FadeOut();
    Step(2);
    EXPECT_EQ(Errors(), std::vector<std::string>{
                            "(Lonely) [AudioPlayer.source]: no SoundSource on this object"});
}

TEST_F(AudioComponentsTest, FadeOutInMovesEverySourceAtItsSpeed) {
    const char* level = R"({"objects": [
        {"name": "A", "components": [{"type": "SoundSource", "volume": 0.6}]},
        {"name": "B", "components": [{"type": "SoundSource", "volume": 1}]},
        {"name": "Fader", "components": [{"type": "AudioFadeOutIn", "fadeSpeed": 0.5,
            "Sources": ["A", "B"]}]}]})";
    UseOutput(AudioOutput::Silent);
    auto errors = LoadLevelSnippet(*world, level);
    ASSERT_TRUE(errors.empty()) << errors.front();
    auto* a = world->FindObject("A")->GetComponent<SoundSource>();
    auto* b = world->FindObject("B")->GetComponent<SoundSource>();
    auto* fader = world->FindObject("Fader")->GetComponent<AudioFadeOutIn>();
    Step(5);
    EXPECT_FLOAT_EQ(a->volume(), 0.6f) << "idle until called";

    // Fading in starts from silence whatever the volumes were: 0.6 and 1 both drop to 0 before the
    // climb begins.
    fader->_FadeIn();
    EXPECT_FLOAT_EQ(a->volume(), 0.f);
    EXPECT_FLOAT_EQ(b->volume(), 0.f);
    Step(50);  // 1 s
    EXPECT_NEAR(a->volume(), 0.5f, 1e-4f);
    // 110 frames at 0.5 a second would reach 1.1, so the volume is held at the top. The flag
    // checked below stays true even then, because reaching the end does not end the fade.
    Step(60);
    EXPECT_FLOAT_EQ(b->volume(), 1.f) << "held at 1";
    EXPECT_TRUE(fader->fadingIn);

    a->SetVolume(0.3f);
    fader->_FadeOut();
    EXPECT_FALSE(fader->fadingIn);
    Step(10);  // 0.2 s: -0.1 from where each stood
    EXPECT_NEAR(a->volume(), 0.2f, 1e-4f);
    EXPECT_NEAR(b->volume(), 0.9f, 1e-4f);
    // 100 frames take off up to 1.0, enough to bring both sources to 0 before b is raised by hand.
    Step(100);
    b->SetVolume(0.7f);  // a fade in force presses on
    // One frame at speed 0.5 is 0.02 * 0.5 = 0.01, hence 0.69.
    Step(1);
    EXPECT_NEAR(b->volume(), 0.69f, 1e-4f);

    fader->fadeSpeed = 0.f;
    fader->_FadeIn();
    Step(20);
    EXPECT_FLOAT_EQ(a->volume(), 0.f) << "speed 0: silenced, then still";
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace waymark::test
