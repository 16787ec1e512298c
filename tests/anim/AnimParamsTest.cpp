/*
 * Checks animated characters from both ends: the running state machine and aiming, and the reports
 * given for bad animation data. Each test loads a small level from inline JSON into the fixture's
 * world, changes a parameter, a speed or a weight, steps the world, and then reads the state, a
 * bone's rotation or the log. Setting a value moves no bone by itself; the pose follows on the
 * next step, so each check of a pose comes after one. The tests of bad data compare whole
 * messages, so a changed wording or path breaks them.
 */
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "waymark/anim/AimConstraint.h"
#include "waymark/anim/AnimParams.h"

namespace waymark {
namespace {

using test::ExpectNear;

class AnimParamsTest : public test::AnimFixture {
protected:
    void SetUp() override {
        Load(R"({"objects": [{"name": "Npc", "components": [
            {"type": "Model", "model": "assets/models/Humanoid.glb"},
            {"type": "AnimParams", "controller": "assets/anim/Character.animparams.json"}]}]})");
        // The component belongs to the world, so this pointer holds only while the world and Npc
        // live.
        anim = world->FindObject("Npc")->GetComponent<AnimParams>();
        Step(1);
    }
    // The rotation is local, so turns of parent bones don't count. UpperArm.R rests close to
    // identity in Idle, so its angle from identity is how far the arm is raised.
    Quat Rotation(const char* node) {
        return ModelOf("Npc").FindNode(node)->transform().localRotation();
    }
    AnimParams* anim = nullptr;
};

TEST_F(AnimParamsTest, BoolsMoveBetweenStatesAndBlendTheirPoses) {
    EXPECT_EQ(anim->currentState(), "Idle");
    anim->SetBool("Toilet", true);
    EXPECT_TRUE(anim->GetBool("Toilet"));
    Step(1, 0.1f);
    // The new state is already the current one while the blend from the old pose still runs.
    EXPECT_EQ(anim->currentState(), "Pointing");
    EXPECT_TRUE(anim->inTransition());
    // Half way through the 0.2 s blend the arm is part of the way up; after it, all the way.
    const float halfway = math::Angle(math::Identity(), Rotation("UpperArm.R"));
    // The bounds only prove that the pose is mixed, 1 degree clear of either end of the 80 degree
    // raise; the shape of the blend is left free.
    EXPECT_GT(halfway, 1.f);
    EXPECT_LT(halfway, 79.f);
    // Another 0.5 s, well past the 0.1 s of blend that remains.
    Step(5, 0.1f);
    EXPECT_FALSE(anim->inTransition());
    EXPECT_NEAR(math::Angle(math::Identity(), Rotation("UpperArm.R")), 80.f, 0.1f);
    anim->SetBool("Toilet", false);
    Step(5, 0.1f);
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_LT(math::Angle(math::Identity(), Rotation("UpperArm.R")), 0.1f);
}

TEST_F(AnimParamsTest, TriggersAreUsedUpAndExitTimesReturn) {
    anim->SetTrigger("Wave");
    Step(1, 0.1f);
    EXPECT_EQ(anim->currentState(), "Nod");
    Step(1, 0.1f);
    EXPECT_EQ(anim->currentState(), "Nod");  // the trigger went with the first transition
    // With the two steps before it this makes 1.2 s since the trigger was set.
    Step(10, 0.1f);                          // the 1 s clip has played: exit time 1
    EXPECT_EQ(anim->currentState(), "Idle");
}

TEST_F(AnimParamsTest, SpeedAndTimeScaleZeroFreezeTheStates) {
    const float t0 = anim->currentStateTime();
    anim->speed = 0.f;
    Step(5, 0.1f);
    // Exact equality holds because a frozen state adds nothing at all, not merely a little.
    EXPECT_EQ(anim->currentStateTime(), t0);
    anim->speed = 2.f;
    Step(1, 0.1f);
    // One step of 0.1 s at speed 2 adds 0.2 s.
    EXPECT_NEAR(anim->currentStateTime(), t0 + 0.2f, 1e-5f);
    // Speed is still 2 here, so the time scale alone must stop the state.
    world->time().timeScale = 0.f;
    Step(5, 0.1f);
    EXPECT_NEAR(anim->currentStateTime(), t0 + 0.2f, 1e-5f);
}

TEST_F(AnimParamsTest, UnknownNamesChangeNothingAndWarnOnceWithASuggestion) {
    anim->SetBool("Tallk", true);
    anim->SetBool("Tallk", true);
    anim->SetTrigger("Talk");  // a bool, not a trigger
    EXPECT_FALSE(anim->GetBool("Talk"));
    const auto warnings = log.Texts(LogLevel::Warning);
    // Three bad calls give two warnings: the repeated "Tallk" is reported once, and "Talk" set as
    // a trigger gets its own.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0],
              "(Npc) [AnimParams]: no bool parameter \"Tallk\" in "
              "\"assets/anim/Character.animparams.json\"; did you mean \"Talk\"?");
    Step(3, 0.1f);
    EXPECT_EQ(anim->currentState(), "Idle");
}

// ---------------------------------------------------------------------------------------------

class StateMachineFileTest : public test::AnimFixture {};

TEST_F(StateMachineFileTest, BadAssetsReportEachProblemAtItsPlace) {
    const auto dir = std::filesystem::path(WAYMARK_SOURCE_DIR "/tests/data/anim");
    // The fixture's world reads assets from the demo folder, but the broken file lies under tests,
    // so a new world is rooted one level higher. That is why the model's path in the messages
    // starts with demo/.
    world.reset();
    world = std::make_unique<World>();
    world->AddSystem<LevelAssets>().SetRoot(WAYMARK_SOURCE_DIR, &world->settings());
    auto errors = test::CheckLevelSnippet(*world, R"({"objects": [{"name": "Npc", "components": [
        {"type": "AnimParams", "controller": "tests/data/anim/Broken.animparams.json"}]}]})");
    const std::string f = "tests/data/anim/Broken.animparams.json: ";
    const std::vector<std::string> expected = {
        f + "/parameters/1/type: unknown value \"double\"; expected one of bool, trigger, float",
        f + "/states/1/clip: model \"demo/assets/models/Humanoid.glb\" has no clip \"tlak\"; did "
            "you mean \"talk\"?",
        f + "/transitions/0/to: no state \"Talkin\"; did you mean \"Talking\"?",
        f + "/transitions/1/when/0/parameter: no parameter \"Tlak\"; did you mean \"Talk\"?",
        f + "/transitions/2: a transition needs a condition (\"when\") or an exit time",
        // The first of a name stands: transition 0 reads "Talk" as the bool it is.
        f + "/parameters/2/name: parameter \"Talk\" is listed twice",
        f + "/states/2/name: state \"Idle\" is listed twice",
    };
    // The order of the reports is free. The count below closes the list: seven problems in the
    // asset and one more for the level's reference make eight, so a follow-on error would fail the
    // test.
    for (const auto& e : expected)
        EXPECT_NE(std::find(errors.begin(), errors.end(), e), errors.end()) << e;
    EXPECT_EQ(errors.size(), expected.size() + 1)
        << ::testing::PrintToString(errors);  // + the reference
}

// A component made for this test, with a string field whose valid values depend on the asset that
// another field leads to.
class ParameterNameHolder : public Component {
public:
    Ref<AnimParams> animator;
    std::string boolName;
};
WAYMARK_COMPONENT(ParameterNameHolder, "TestParameterNameHolder") {
    type.Field<&ParameterNameHolder::animator>("animator").Doc("The state machine.");
    // Ties the string to the reference field "animator" and to the kind "bool", so a name of
    // another kind is refused too.
    type.Field<&ParameterNameHolder::boolName>("boolName")
        .NamesParameterOf("animator", "bool")
        .Doc("A bool.");
}

TEST_F(StateMachineFileTest, LevelDataThatNamesAParameterIsCheckedAgainstTheAsset) {
    const char* scene = R"({"objects": [
        {"name": "Npc", "components": [{"type": "AnimParams", "controller": "assets/anim/Character.animparams.json"}]},
        {"name": "Line", "components": [{"type": "TestParameterNameHolder", "animator": "Npc", "boolName": "%s"}]}]})";
    char buf[1024];
    std::snprintf(buf, sizeof buf, scene, "Talk");
    EXPECT_TRUE(test::CheckLevelSnippet(*world, buf).empty());
    std::snprintf(buf, sizeof buf, scene, "Tlak");
    auto errors = test::CheckLevelSnippet(*world, buf);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "snippet: /objects/1/components/0/boolName: no bool parameter \"Tlak\" in "
              "\"assets/anim/Character.animparams.json\"; did you mean \"Talk\"?");
    std::snprintf(buf, sizeof buf, scene, "Wave");  // a trigger, not a bool
    EXPECT_EQ(test::CheckLevelSnippet(*world, buf).size(), 1u);
}

// ---------------------------------------------------------------------------------------------

class AimConstraintTest : public test::AnimFixture {};

TEST_F(AimConstraintTest, TheChainTurnsTheHeadOntoTheTargetByItsWeight) {
    Load(R"({"objects": [
        {"name": "Npc", "components": [
            {"type": "Model", "model": "assets/models/Humanoid.glb"},
            {"type": "ClipPlayer", "playOnStart": "idle"},
            {"type": "AimConstraint", "bones": ["Neck", "Head"], "targets": ["Target"], "weight": 3}]},
        {"name": "Target", "position": [2, 1.7, 1]}]})");
    auto& aim = *world->FindObject("Npc")->GetComponent<AimConstraint>();
    Step(1);
    EXPECT_EQ(aim.weight(), 1.f);  // 3 from level data is clamped
    // Degrees between the way the head faces and the line to the target, measured afresh at each
    // call because the head moves. The clamp matters: rounding can push the dot product of two
    // unit vectors just past 1, where acos gives NaN.
    auto aimError = [&] {
        Transform& head = ModelOf("Npc").FindNode("Head")->transform();
        const Vec3 to =
            glm::normalize(world->FindObject("Target")->transform().position() - head.position());
        return glm::degrees(std::acos(math::Clamp(glm::dot(head.forward(), to), -1.f, 1.f)));
    };
    EXPECT_LT(aimError(), 0.5f);
    aim.SetWeight(0.f);
    Step(1);
    const float unaimed = aimError();
    EXPECT_GT(unaimed, 40.f);
    aim.SetWeight(0.5f);
    Step(1);
    // Half weight must land clear of both ends: if the unaimed error were 50 degrees, between 5
    // and 45 would pass.
    EXPECT_GT(aimError(), 5.f);
    EXPECT_LT(aimError(), unaimed - 5.f);
    // The setter clamps at once, with no step needed.
    aim.SetWeight(-2.f);
    EXPECT_EQ(aim.weight(), 0.f);
}

TEST_F(AimConstraintTest, AnUnknownBoneIsAConfigurationError) {
    Load(R"({"objects": [{"name": "Npc", "components": [
        {"type": "Model", "model": "assets/models/Humanoid.glb"},
        {"type": "AimConstraint", "bones": ["Haed"]}]}]})");
    // Load has already passed without errors, so the bad bone shows up only once the world runs.
    // Two steps and a single error show that it isn't repeated each frame.
    Step(2);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(
        Errors()[0],
        "(Npc) [AimConstraint.bones]: the model has no bone \"Haed\"; did you mean \"Head\"?");
}

}  // namespace
}  // namespace waymark
