/*
 * Tests the audio system from two sides. With loopback output the tests compare the loudness of
 * captured samples, and with silent output they read the play records and a source's playing
 * state. Captured samples pile up until ClearCapture, so a measurement clears first and then steps
 * the frames it wants to hear. Clips are made long enough to outlast the measurements, except
 * where the end of a clip is the point.
 */
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "waymark/audio/AudioMixer.h"

namespace waymark::test {
namespace {

class AudioSystemTest : public AudioFixture {
protected:
    // The default position is straight ahead of the main camera, which looks along +Z from the
    // origin, so left and right are equally loud and one channel is enough to measure. The source
    // is given the address of the caller's clip, so the clip must stay alive while it may be
    // played.
    SoundSource& Source(const char* name, SoundClip& clip, Vec3 position = Vec3(0.f, 0.f, 2.f)) {
        SceneObject& o = Create(name);
        o.transform().SetPosition(position);
        auto& s = o.AddComponent<SoundSource>();
        s.clip = &clip;
        return s;
    }
};

TEST_F(AudioSystemTest, LoopbackHearsTheClipOnlyWhilePlaying) {
    AudioSystem& audio = UseOutput(AudioOutput::Loopback);
    // Checked because the output in use can differ from the one asked for: a device that can't be
    // opened ends up silent.
    ASSERT_EQ(audio.output(), AudioOutput::Loopback);
    MainCamera();
    SoundClip clip(Tone(0.2f), 1, 48000);
    SoundSource& source = Source("Speaker", clip);
    Step(5);
    EXPECT_LT(Rms(audio.captured(), 0), 1e-5f) << "nothing plays before Play";
    audio.ClearCapture();

    source.Play();
    EXPECT_TRUE(source.isPlaying());
    Step(5);  // 0.1 s
    const float playing = Rms(audio.captured(), 0);
    EXPECT_GT(playing, 0.05f) << "the tone's samples reach the output";
    Step(10);
    EXPECT_FALSE(source.isPlaying()) << "a 0.2 s clip has ended after 0.3 s";
    // The capture still holds the tone, so it is emptied before the silence after the clip is
    // measured.
    audio.ClearCapture();
    Step(5);
    EXPECT_LT(Rms(audio.captured(), 0), 1e-5f);

    // Half the volume is half the amplitude.
    source.SetVolume(0.5f);
    audio.ClearCapture();
    // Played from the start and measured over the same five frames as before, so the ratio of the
    // two loudness values is the ratio of the volumes.
    source.Play();
    Step(5);
    EXPECT_NEAR(Rms(audio.captured(), 0) / playing, 0.5f, 0.02f);
}

TEST_F(AudioSystemTest, SoundComesFromItsObjectAsTheMainCameraHearsIt) {
    AudioSystem& audio = UseOutput(AudioOutput::Loopback);
    Camera& camera = MainCamera();
    // The test runs 19 frames, 0.38 s, so a 1 s clip is still sounding at the last measurement.
    SoundClip clip(Tone(1.f), 1, 48000);
    SoundSource& source = Source("Right", clip, Vec3(3.f, 0.f, 0.f));
    source.Play();
    Step(5);
    EXPECT_GT(Rms(audio.captured(), 1), 2.f * Rms(audio.captured(), 0))
        << "a source to the right of the camera is louder on the right";

    // The camera turns round (yaw 180): the source is now on its left.
    camera.transform().SetRotation(glm::angleAxis(math::kPi, math::kUp));
    // The turned camera gets two frames to take effect before the capture is cleared; otherwise
    // sound mixed for the old direction could count towards the new one.
    Step(2);
    audio.ClearCapture();
    Step(5);
    EXPECT_GT(Rms(audio.captured(), 0), 2.f * Rms(audio.captured(), 1));

    // Not spatial: both sides alike, wherever the object is.
    source.spatial = false;
    Step(2);
    audio.ClearCapture();
    Step(5);
    EXPECT_NEAR(Rms(audio.captured(), 0), Rms(audio.captured(), 1), 0.01f);
}

TEST_F(AudioSystemTest, MasterVolumeOfTheMixerInUseIsTheListenersGain) {
    AudioSystem& audio = UseOutput(AudioOutput::Loopback);
    MainCamera();
    AudioMixer mixer;
    mixer.Expose("MasterVolume", 0.f);
    audio.UseMixer(&mixer);
    SoundClip clip(Tone(2.f), 1, 48000);
    SoundSource& source = Source("Speaker", clip);
    // A low volume leaves headroom: 6 dB nearly doubles it to 0.4, so the output does not clip and
    // the loudness stays proportional to the gain.
    source.SetVolume(0.2f);
    source.Play();
    Step(5);
    const float full = Rms(audio.captured(), 0);

    // Gain is 10^(db / 20): -20 dB is 0.1, 6 dB is 1.995 and -80 dB is 0.0001.
    const struct { float db, gain; } cases[] = {{-20.f, 0.1f}, {6.f, 1.995f}, {-80.f, 0.0001f}};
    for (const auto& c : cases) {
        ASSERT_TRUE(mixer.SetFloat("MasterVolume", c.db));
        // One frame carries the mixer's new value to the listener before the capture starts
        // afresh.
        Step(1);
        EXPECT_NEAR(audio.listenerGain(), c.gain, c.gain * 0.01f) << c.db;
        audio.ClearCapture();
        Step(5);
        EXPECT_NEAR(Rms(audio.captured(), 0), full * c.gain, full * 0.05f + 1e-4f) << c.db;
    }
}

TEST_F(AudioSystemTest, WithoutASoundDeviceTheGameGoesOnInSilenceAndSaysSoOnce) {
    AudioSystem& audio = world->AddSystem<AudioSystem>(AudioOutput::Device, 0.f, "No such device");
    EXPECT_EQ(audio.output(), AudioOutput::Silent);
    // A second system that fails in the same way adds no second warning, so the message comes once
    // for both and not once per system.
    AudioSystem again(AudioOutput::Device, 0.f, "No such device");
    EXPECT_EQ(
        log.Texts(LogLevel::Warning),
        std::vector<std::string>{"Audio: no sound device could be opened; playing in silence"});
    SoundClip clip(Tone(0.1f), 1, 48000);
    SoundSource& source = Source("Speaker", clip);
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    // Plays are counted in silence too, so what the game tried to play can still be checked
    // without a device.
    EXPECT_EQ(audio.playCount(), 1u);
}

TEST_F(AudioSystemTest, EveryPlayIsRecordedAndTraced) {
    AudioSystem& audio = UseOutput(AudioOutput::Silent);
    SoundClip clip(Tone(0.1f), 1, 48000);
    clip.SetName("Chime");
    SoundSource& source = Source("Door", clip);
    source.SetVolume(0.75f);
    Log::SetTraceEnabled(true);
    Step(3);
    source.Play();
    // The switch is set on the Log class and not on this test's world, so it is turned off again
    // at once. That also keeps the looping play further down out of the trace.
    Log::SetTraceEnabled(false);
    ASSERT_EQ(audio.plays().size(), 1u);
    const AudioSystem::PlayRecord& r = audio.plays()[0];
    EXPECT_EQ(r.clip, &clip);
    EXPECT_EQ(r.source.Get(), &source);
    EXPECT_FLOAT_EQ(r.volume, 0.75f);
    // Three frames were stepped before Play, and the record carries that count.
    EXPECT_EQ(r.frame, 3u);
    EXPECT_EQ(log.Texts(LogLevel::Trace),
              std::vector<std::string>{"sound Chime from Door.SoundSource at volume 0.75"});

    // Silence keeps time: the clip lasts its length.
    EXPECT_TRUE(source.isPlaying());
    // The 0.1 s clip lasts five frames, so it is over after six.
    Step(6);
    EXPECT_FALSE(source.isPlaying());
    source.loop = true;
    source.Play();
    // 20 frames are four times the clip's length, so only looping can keep it playing.
    Step(20);
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSystemTest, VolumeIsHeldWithinZeroAndOne) {
    // Level data outside 0 to 1 is a mistake, refused; values set from code are held.
    auto errors = LoadLevelSnippet(*world, R"({"objects": [{"name": "A", "components": [
        {"type": "SoundSource", "volume": 3.5}]}]})");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "snippet: /objects/0/components/0/volume: out of range: expected a "
                         "number from 0 to 1, got a number (3.5)");
    errors = LoadLevelSnippet(*world, R"({"objects": [{"name": "A", "components": [
        {"type": "SoundSource", "volume": 1}]}]})");
    ASSERT_TRUE(errors.empty()) << errors.front();
    auto* s = world->FindObject("A")->GetComponent<SoundSource>();
    EXPECT_FLOAT_EQ(s->volume(), 1.f);
    // Values outside the range go to the nearer end, and NaN becomes 0.
    for (auto [in, out] : {std::pair{-0.5f, 0.f}, {0.25f, 0.25f}, {2.f, 1.f}, {NAN, 0.f}}) {
        s->SetVolume(in);
        EXPECT_FLOAT_EQ(s->volume(), out) << in;
    }
}

TEST_F(AudioSystemTest, PlayOnAwakeStartsWithTheLevelAndADisabledSourceIsQuiet) {
    WriteFile("hum.wav", WavBytes(Tone(0.5f)));
    const char* level = R"({"objects": [
        {"name": "Hum", "components": [{"type": "SoundSource", "clip": "hum.wav",
                                         "playOnAwake": true, "loop": true}]},
        {"name": "Off", "components": [{"type": "SoundSource", "clip": "hum.wav",
                                         "enabled": false}]}]})";
    AudioSystem& audio = UseOutput(AudioOutput::Silent);
    auto errors = LoadLevelSnippet(*world, level);
    ASSERT_TRUE(errors.empty()) << errors.front();
    Step(1);
    ASSERT_EQ(audio.plays().size(), 1u);
    EXPECT_EQ(audio.plays()[0].clip->name(), "hum");
    auto* off = world->FindObject("Off")->GetComponent<SoundSource>();
    // Play on a disabled source does nothing at all: it neither starts nor leaves a record.
    off->Play();
    EXPECT_FALSE(off->isPlaying());
    EXPECT_EQ(audio.plays().size(), 1u);
    // Destroying a playing source leaves the system's list.
    world->Destroy(*world->FindObject("Hum"));
    Step(1);
    // "Off" still exists at this point, so an empty list also shows that a disabled source is not
    // on it.
    EXPECT_TRUE(audio.sources().empty());
}

}  // namespace
}  // namespace waymark::test
