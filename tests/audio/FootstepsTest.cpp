// Footsteps of a player walking on floors of different materials, recorded by the audio system
// (what a trace shows) and heard through the loopback device.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioFixture.h"
#include "player/PlayerFixture.h"
#include "waymark/game/audio/PlayerFootstepAudioManager.h"

namespace waymark::test {
namespace {

using game::PlayerFootstepAudioManager;

// Describes a floor reaching from z0 to z1 with its upper face at `top`. The box is one unit thick
// and placed by its centre, so the Tile floor from 3 to 6 with top 0 gets position [0, -0.5, 4.5]
// and scale [20, 1, 3]. The result is a single JSON object, and callers join several with commas.
std::string FloorJson(const char* name, float z0, float z1, float top, const char* material) {
    // snprintf cuts off text that does not fit, which would leave broken JSON, so names have to
    // stay short enough for the whole object to fit in 512 bytes.
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  R"({"name": "%s", "position": [0, %g, %g], "scale": [20, 1, %g], "components": [)"
                  R"({"type": "BoxCollider"}, {"type": "Renderer", "mesh": "Box", )"
                  R"("material": "materials/%s.material.json"}]})",
                  name, top - 0.5f, (z0 + z1) * 0.5f, z1 - z0, material);
    return buf;
}

// Gravel up to z = 3, tile up to z = 6, then mud, which no surface lists. Two surfaces list the
// tile: the later one in the list is heard.
class FootstepsTest : public PlayerFixture {
protected:
    // Builds the asset folder by hand, because this fixture derives from PlayerFixture and not
    // from AudioFixture. The folder name holds the process id and the test name, so tests running
    // side by side do not share files.
    FootstepsTest() {
        dir = std::filesystem::temp_directory_path() /
              Concat("waymark_steps_", getpid(), "_",
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "materials");
        std::filesystem::create_directories(dir / "sounds");
        world->AddSystem<LevelAssets>().SetRoot(dir, &world->settings());
        // Loopback serves both kinds of check: the play records give the frame and clip of each
        // step, and the captured samples show that it was audible.
        audio = &world->AddSystem<AudioSystem>(AudioOutput::Loopback, 10.f);
        for (const char* m : {"Gravel", "Tile", "Mud"})
            std::ofstream(dir / "materials" / Concat(m, ".material.json"))
                << R"({"color": [0.5, 0.5, 0.5]})";
        // Each surface has a clip of its own name, so the clip name in a play record tells which
        // surface was chosen.
        for (const auto& [name, hz] :
             {std::pair{"gravel", 300.f}, {"tile", 600.f}, {"tile2", 900.f}}) {
            const auto bytes = WavBytes(Tone(0.1f, hz));
            std::ofstream(dir / "sounds" / Concat(name, ".wav"), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        }
        std::ofstream(dir / "Gravel.footsteps.json")
            << R"({"audioClips": ["sounds/gravel.wav"], "targetMaterials": ["materials/Gravel.material.json"]})";
        std::ofstream(dir / "Tile.footsteps.json")
            << R"({"audioClips": ["sounds/tile.wav"], "targetMaterials": ["materials/Tile.material.json"]})";
        // This surface lists the Mud material as well as Tile. It comes after Tile.footsteps.json
        // in the course's list and so wins on the tile floor, which makes tile2 the clip expected
        // there and on the mud.
        std::ofstream(dir / "TileToo.footsteps.json")
            << R"({"audioClips": ["sounds/tile2.wav"], "targetMaterials": ["materials/Mud.material.json", "materials/Tile.material.json"]})";
    }
    ~FootstepsTest() override {
        // The world goes first, so nothing in it is still using the folder when the files are
        // removed. The error code keeps a failed removal from throwing out of the destructor.
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Lays the three floors end to end, meeting at z = 3 and z = 6, and hangs the footsteps
    // component on a child of the player. The frequencies are seconds between steps, so at 0.02 s
    // a frame 0.5, 0.3 and 0.8 mean 25, 15 and 40 frames.
    void LoadCourse() {
        const std::string geometry = FloorJson("Gravel", -5, 3, 0, "Gravel") + "," +
                                     FloorJson("Tile", 3, 6, 0, "Tile") + "," +
                                     FloorJson("Mud", 6, 40, 0, "Mud") + R"(,
            {"name": "Feet", "parent": {"id": "player"}, "position": [0, 0.5, 0], "components": [
              {"type": "SoundSource", "spatial": false},
              {"type": "PlayerFootstepAudioManager",
               "playerAudioInfo": ["Gravel.footsteps.json", "Tile.footsteps.json", "TileToo.footsteps.json"],
               "walkingFrequency": 0.5, "RunningFrequency": 0.3, "CrouchingFrequency": 0.8,
               "groundCheckDistance": 0.8, "GroundLayer": [0]}]})";
        Load(geometry, "CharacterController", game::PlatformKind::PC, R"("canRun": true)");
    }

    struct Step {
        uint64_t frame;
        std::string clip;
        std::string state;  // PlayerState in that frame
    };
    /// Steps `frames` frames, noting each footstep with the player's state in its frame.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Records are appended, so those from this index on were made by the coming frame. The
            // state is read after the frame has run, which pairs a step with the state that frame
            // ended in.
            const size_t before = audio->plays().size();
            world->Step(kDt);
            for (size_t k = before; k < audio->plays().size(); ++k)
                steps.push_back({audio->plays()[k].frame, audio->plays()[k].clip->name(),
                                 manager->PlayerState});
        }
    }
    /// Frames between consecutive steps from the first step after `from`, skipping landings.
    std::vector<int> Gaps(uint64_t from, uint64_t to) const {
        std::vector<int> gaps;
        // Zero stands for no step seen yet. That works because a counted step lies after `from`
        // and so has a frame number of at least 1.
        uint64_t last = 0;
        for (const Step& s : steps) {
            // The window leaves out `from` and includes `to`, and steps are picked by frame alone.
            // With steps at 10, 35 and 60, Gaps(0, 50) returns just 25.
            if (s.frame <= from || s.frame > to) continue;
            if (last) gaps.push_back(static_cast<int>(s.frame - last));
            last = s.frame;
        }
        return gaps;
    }

    std::filesystem::path dir;
    // Points at the system held by the world, so it must not be used once the world is reset.
    AudioSystem* audio = nullptr;
    std::vector<Step> steps;
};

TEST_F(FootstepsTest, EachFloorIsHeardAtTheStatesIntervalAndRunningStartsAfterTheStepInProgress) {
    LoadCourse();
    Settle(kDt);  // lands from the spawn: a landing step on gravel
    steps.clear();
    input->SetKey(Key::W, true);
    Run(100);  // 2 s at 4 units a second: gravel, tile, then mud
    const uint64_t runFrom = world->time().frameCount;
    input->SetKey(Key::LeftShift, true);
    Run(60);
    input->ReleaseAll();
    Run(30);

    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front().clip, "gravel") << "the first moving frame steps at once";
    // The surfaces in walking order; the mud, which no asset lists, keeps the tile's sounds.
    std::vector<std::string> surfaces;
    // Runs of the same clip collapse into one entry: gravel, gravel, tile2, tile2 becomes gravel,
    // tile2. A return to an earlier surface would show up as a further entry.
    for (const Step& s : steps)
        if (surfaces.empty() || surfaces.back() != s.clip) surfaces.push_back(s.clip);
    EXPECT_EQ(surfaces, (std::vector<std::string>{"gravel", "tile2"}));
    for (const Step& s : steps) {
        EXPECT_NE(s.state, "Idle") << "frame " << s.frame;
        EXPECT_NE(s.state, "inAir") << "frame " << s.frame;
    }
    // 0.5 s walking is 25 frames of 0.02 s; running 0.3 s is 15, once the walking wait ends.
    std::vector<int> walking = Gaps(0, runFrom);
    ASSERT_GE(walking.size(), 3u);
    for (int g : walking)
        EXPECT_EQ(g, 25);
    // Walking steps are 25 frames apart, so a window opening 25 frames before the key press holds
    // exactly one of them, and the first gap runs from that step to the first running one. If
    // walking steps fall on frames 1, 26, 51 and 76 of the run, the window begins with 76, and
    // 101, 116, 131 and 146 follow: gaps of 25, 15, 15 and 15.
    std::vector<int> running = Gaps(runFrom - 25, runFrom + 60);
    ASSERT_GE(running.size(), 3u);
    EXPECT_EQ(running.front(), 25) << "the walking wait in progress completes first";
    for (size_t i = 1; i < running.size(); ++i)
        EXPECT_EQ(running[i], 15);
    // 30 frames are twice the running interval, so a wait left over from running would have ended
    // inside this window.
    EXPECT_EQ(Gaps(runFrom + 60, runFrom + 90).size(), 0u) << "standing still: no steps";
}

TEST_F(FootstepsTest, CrouchedStepsAndALandingStep) {
    LoadCourse();
    Settle(kDt);
    steps.clear();
    input->SetKey(Key::W, true);
    // One frame of C is enough: a press toggles crouching, and the player stays down after the key
    // is released.
    input->SetKey(Key::C, true);
    Run(1);
    input->SetKey(Key::C, false);
    // With 40 frames between steps, 81 frames have room for at least one full gap.
    Run(80);
    ASSERT_GE(Gaps(0, world->time().frameCount).size(), 1u);
    for (int g : Gaps(0, world->time().frameCount))
        EXPECT_EQ(g, 40) << "0.8 s crouched";
    input->SetKey(Key::C, true);  // stand up again
    Run(1);
    input->SetKey(Key::C, false);
    Run(30);

    steps.clear();
    input->SetKey(Key::Space, true);
    Run(1);
    input->SetKey(Key::Space, false);
    // Zero means not landed yet and keeps the loop going. The limit of 120 frames, 2.4 s, lets the
    // test fail instead of hanging if the player never comes down.
    uint64_t landed = 0;
    for (int i = 0; i < 120 && !landed; ++i) {
        Run(1);
        if (manager->PlayerState == "Grounded") landed = world->time().frameCount;
    }
    ASSERT_NE(landed, 0u);
    ASSERT_FALSE(steps.empty());
    for (const Step& s : steps)
        if (s.frame < landed) {
            EXPECT_NE(s.state, "inAir") << "no steps in the air";
        }
    bool landingStep = false;
    // The landing step has to fall in the very frame the state turns to Grounded, not at the end
    // of some walking interval.
    for (const Step& s : steps)
        landingStep = landingStep || (s.frame == landed && s.state == "Grounded");
    EXPECT_TRUE(landingStep);
}

TEST_F(FootstepsTest, AStepIsHeardInTheLoopbackSamples) {
    LoadCourse();
    Settle(kDt);
    audio->ClearCapture();
    Run(10);
    EXPECT_LT(Rms(audio->captured(), 0), 1e-4f) << "standing still: silence";
    steps.clear();
    input->SetKey(Key::W, true);
    // Emptied again so that the quiet frames do not dilute the loudness of the step.
    audio->ClearCapture();
    Run(5);  // 0.1 s: the first step, a 0.1 s tone
    // Five frames are far fewer than the 25 between walking steps, so a second step here would be
    // wrong.
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_GT(Rms(audio->captured(), 0), 0.05f);
    // The course's sound source is not spatial, so the step must be audible on both sides.
    EXPECT_GT(Rms(audio->captured(), 1), 0.05f);
}

TEST_F(FootstepsTest, WithoutAMatchingSurfaceNoStepsAndWithoutAPlayerAnErrorLine) {
    Load(FloorJson("Mud", -5, 40, 0, "Mud") + R"(,
        {"name": "Feet", "parent": {"id": "player"}, "position": [0, 0.5, 0], "components": [
          {"type": "SoundSource"},
          {"type": "PlayerFootstepAudioManager", "playerAudioInfo": ["Gravel.footsteps.json"],
           "walkingFrequency": 0.5, "groundCheckDistance": 0.8, "GroundLayer": [0]}]})");
    input->SetKey(Key::W, true);
    Run(60);
    // The only surface given lists gravel, and the player has never stood on any, so there is no
    // earlier surface whose sounds could carry on. An unmatched floor counts as ordinary and logs
    // no error.
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    // The partner is looked up when the component awakes, here as it is added.
    manager->object().SetActive(false);
    // The player was deactivated first because the lookup accepts only an active one; otherwise
    // the new component would find it and report nothing.
    SceneObject& lone = Create("Lone");
    lone.AddComponent<SoundSource>();
    lone.AddComponent<PlayerFootstepAudioManager>();
    Run(2);
    EXPECT_EQ(Errors(), std::vector<std::string>{
                            "(Lone) [PlayerFootstepAudioManager.playerManager]: no active "
                            "PlayerControlerManager in the scene"});
}

TEST_F(FootstepsTest, ABrokenSurfaceFileIsReportedInItselfAndWhereItIsUsed) {
    // Two mistakes in one file, a missing sound and a misspelled field, show that loading does not
    // stop at the first.
    std::ofstream(dir / "Bad.footsteps.json")
        << R"({"audioClips": ["sounds/none.wav"], "targetMaterial": []})";
    const auto errors = LoadLevelSnippet(*world, R"({"objects": [{"name": "P", "components": [
        {"type": "PlayerFootstepAudioManager", "playerAudioInfo": ["Bad.footsteps.json"]}]}]})");
    // The file's own problems come first, in its own name, followed by one line from the level
    // that points at the list entry using it.
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "Bad.footsteps.json: /audioClips/0: sound clip file \"sounds/none.wav\" "
                  "not found",
                  "Bad.footsteps.json: /targetMaterial: unknown field \"targetMaterial\" of "
                  "PlayerAudioInfoScriptableObject; did you mean \"targetMaterials\"?",
                  "snippet: /objects/0/components/0/playerAudioInfo/0: player audio info "
                  "\"Bad.footsteps.json\" could not be loaded"}));
}

}  // namespace
}  // namespace waymark::test
