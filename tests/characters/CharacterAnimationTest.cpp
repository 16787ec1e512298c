// The talking character's gestures and its head's aim, on the demo's humanoid and its state
// machine: gestures switch states (and the picture), talks end on the earliest pending stop, and
// the aim weight eases at weightSpeed while the head turns toward the player.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "anim/AnimFixture.h"
#include "sdl_gl/OffscreenCapture.h"
#include "waymark/anim/AimConstraint.h"
#include "waymark/anim/AnimParams.h"
#include "waymark/game/characters/MultiAimConstraintControler.h"
#include "waymark/game/characters/morvekNPC.h"
#include "waymark/level/Template.h"
#include "waymark/render/Camera.h"
#include "waymark/render/RenderSystem.h"

namespace waymark::test {
namespace {

using game::morvekNPC;
using game::MultiAimConstraintControler;

// Each test loads a level from inline JSON, calls operations on a humanoid, advances frames with
// Step, then reads back bools, state names, weights or pixels. The fixtures cache raw component
// pointers into the world just loaded, so a test that loads again must fetch them again. Step runs
// 0.02 s frames unless a second argument gives another frame time, and the frame counts follow
// from that. An operation sets its parameter at once, but the state change, the timed end of a
// talk and the easing of a weight need frames to pass.
class GestureTest : public AnimFixture {
protected:
    // The extra text lands inside the objects array right after the Npc, so it must bring its own
    // leading comma.
    void LoadNpc(const char* extra = "") {
        Load(std::string(R"({"objects": [{"name": "Npc", "components": [
            {"type": "Model", "model": "assets/models/Humanoid.glb"},
            {"type": "AnimParams", "controller": "assets/anim/Character.animparams.json"},
            {"type": "morvekNPC"}]})") +
             extra + "]}");
        anim = world->FindObject("Npc")->GetComponent<AnimParams>();
        npc = world->FindObject("Npc")->GetComponent<morvekNPC>();
    }
    AnimParams* anim = nullptr;
    morvekNPC* npc = nullptr;
};

// The operation is a plain function pointer, so the lambdas in the table cannot capture anything
// and are handed the NPC as an argument.
struct Gesture {
    void (*operation)(morvekNPC&, bool);
    const char* parameter;
    const char* state;  // the demo asset's state for it
};

TEST_F(GestureTest, EachGestureSetsItsOwnBoolAndSwitchesTheState) {
    LoadNpc();
    Step(1);
    const Gesture gestures[] = {
        {[](morvekNPC& n, bool on) { n.GetSmile(on); }, "Smile", "Smiling"},
        {[](morvekNPC& n, bool on) { n._HoldFrame(on); }, "HoldFrame", "Hold"},
        {[](morvekNPC& n, bool on) { n.GetAngry(on); }, "Angry", "Angry"},
        {[](morvekNPC& n, bool on) { n.HandsBehind(on); }, "HandsBehind", "HandsBehind"},
        {[](morvekNPC& n, bool on) { n.PointAtToilet(on); }, "Toilet", "Pointing"},
    };
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.parameter);
        g.operation(*npc, true);
        // Comparing addresses expects true for the current row alone, so a gesture that sets a
        // neighbour's bool, or one left on by an earlier row, fails here.
        for (const Gesture& other : gestures)
            EXPECT_EQ(anim->GetBool(other.parameter), &other == &g) << other.parameter;
        Step(30);
        EXPECT_EQ(anim->currentState(), g.state);
        g.operation(*npc, false);
        EXPECT_FALSE(anim->GetBool(g.parameter));
        Step(30);
        EXPECT_EQ(anim->currentState(), "Idle");
    }
    // Parameters are independent: combining them is the state machine's business.
    npc->GetSmile(true);
    npc->GetAngry(true);
    EXPECT_TRUE(anim->GetBool("Smile"));
    EXPECT_TRUE(anim->GetBool("Angry"));
    // The message is evaluated only when the check fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(GestureTest, TalkEndsAfterItsTimeAndAnEarlierStopEndsALaterTalk) {
    LoadNpc();
    Step(1);
    // 20 + 129 + 2 = 151 frames make 3.02 s, so the bool is seen on just before the 3 s stop and
    // off just after it, with a frame to spare on each side.
    npc->Talk(3.f);
    EXPECT_TRUE(anim->GetBool("Talk"));
    Step(20);
    EXPECT_EQ(anim->currentState(), "Talking");
    Step(129);  // 2.98 s
    EXPECT_TRUE(anim->GetBool("Talk"));
    Step(2);
    EXPECT_FALSE(anim->GetBool("Talk"));

    npc->Talk(1.f);  // its stop is due 1 s from now
    Step(25);
    npc->Talk(3.f);  // this one asks for 3 s, but the pending stop comes first
    Step(24);        // 0.98 s
    EXPECT_TRUE(anim->GetBool("Talk"));
    // These two frames reach 1.02 s after the first talk. The bool drops although the second has
    // 2.48 s left: a new talk neither cancels nor postpones a stop already pending.
    Step(2);
    EXPECT_FALSE(anim->GetBool("Talk"));
    Step(20);
    EXPECT_EQ(anim->currentState(), "Idle");
    // The later talk's own stop still comes, 3 s after it, and ends a talk started meanwhile.
    Step(100);  // 2.92 s after the second Talk
    // The stop left from the 3 s talk is due 150 frames after it. 146 have passed here, 148 after
    // the next two and 151 after three more, so this talk ends long before its own 5 s.
    npc->Talk(5.f);
    Step(2);
    EXPECT_TRUE(anim->GetBool("Talk"));
    Step(3);
    EXPECT_FALSE(anim->GetBool("Talk"));
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(GestureTest, LevelDataGesturesFromOtherObjectsStartUpLists) {
    // The start-up list may run before the character's own first frame.
    Load(R"({"objects": [
        {"name": "Begin", "components": [{"type": "OnStart", "customEvent": [
            {"target": "Npc", "component": "morvekNPC", "operation": "PointAtToilet", "argument": true},
            {"target": "Npc", "component": "morvekNPC", "operation": "Talk", "argument": 0.5}]}]},
        {"name": "Npc", "components": [
            {"type": "Model", "model": "assets/models/Humanoid.glb"},
            {"type": "AnimParams", "controller": "assets/anim/Character.animparams.json"},
            {"type": "morvekNPC"}]}]})");
    anim = world->FindObject("Npc")->GetComponent<AnimParams>();
    Step(1);
    EXPECT_TRUE(anim->GetBool("Toilet"));
    EXPECT_TRUE(anim->GetBool("Talk"));
    // The talk lasts 25 frames and 28 have run by the end, which leaves a few spare for the moment
    // the list runs. Pointing has no timed stop, so its bool stays on and decides the state.
    Step(27);
    EXPECT_FALSE(anim->GetBool("Talk"));
    EXPECT_EQ(anim->currentState(), "Pointing");
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(GestureTest, TheAnimParamsOnItsOwnObjectIsAlwaysTheOneUsed) {
    // The designer points animator at another character: the own object's replaces it, and
    // without one every operation reports and changes nothing.
    Load(R"({"objects": [
        {"name": "Other", "components": [
            {"type": "Model", "model": "assets/models/Humanoid.glb"},
            {"type": "AnimParams", "controller": "assets/anim/Character.animparams.json"}]},
        {"name": "Npc", "components": [{"type": "morvekNPC", "animator": "Other"}]}]})");
    npc = world->FindObject("Npc")->GetComponent<morvekNPC>();
    anim = world->FindObject("Other")->GetComponent<AnimParams>();
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"(Npc) [morvekNPC.animator]: names another object's "
                                       "AnimParams; the one on this object is used"});
    Step(1);
    npc->GetSmile(true);
    // The ten frames after this take 0.2 s, twice the talk's length, so a stop scheduled in spite
    // of the failure would be due by then and show up as a third error.
    npc->Talk(0.1f);
    Step(10);
    EXPECT_FALSE(anim->GetBool("Smile"));
    EXPECT_FALSE(anim->GetBool("Talk"));
    // Two errors: the failed Talk scheduled no stop.
    EXPECT_EQ(Errors(), std::vector<std::string>(
                            2, "(Npc) [morvekNPC.animator]: no AnimParams on this object"));
}

// --- Aim ------------------------------------------------------------------------------------

class AimTest : public AnimFixture {
protected:
    // The humanoid at the origin facing +Z, with no clips playing, so that only the constraint
    // turns its head; the player stands ahead and to its right.
    void LoadAim(float weight, float weightSpeed) {
        // The weight goes to the constraint and weightSpeed to the controller beside it. The
        // player is about 45 degrees to the side, well inside maxAngle 80, so the limit does not
        // hold back a full turn.
        Load(R"({"objects": [
            {"name": "Player", "position": [3, 1.75, 3]},
            {"name": "Npc", "components": [
                {"type": "Model", "model": "assets/models/Humanoid.glb"},
                {"type": "AimConstraint", "bones": ["Neck", "Head"], "targets": ["Player"],
                 "maxAngle": 80, "weight": )" +
             std::to_string(weight) + R"(},
                {"type": "MultiAimConstraintControler", "weightSpeed": )" +
             std::to_string(weightSpeed) + "}]}]}");
        aim = world->FindObject("Npc")->GetComponent<AimConstraint>();
        controller = world->FindObject("Npc")->GetComponent<MultiAimConstraintControler>();
    }
    Vec3 HeadForward() {
        return ModelOf("Npc").FindNode("Head")->transform().TransformDirection(Vec3(0, 0, 1));
    }
    float DegreesBetween(Vec3 a, Vec3 b) {
        const float c = glm::dot(glm::normalize(a), glm::normalize(b));
        // Rounding can push the dot product of nearly parallel unit vectors just past 1, where
        // acos gives NaN; the clamp prevents that.
        return glm::degrees(std::acos(std::clamp(c, -1.f, 1.f)));
    }
    Vec3 ToPlayer() {
        return world->FindObject("Player")->transform().position() -
               ModelOf("Npc").FindNode("Head")->transform().position();
    }
    AimConstraint* aim = nullptr;
    MultiAimConstraintControler* controller = nullptr;
};

struct EaseCase {
    const char* name;
    float weight, weightSpeed, target, dt;
    std::vector<float> expected;  // the weight after each frame
};

TEST_F(AimTest, TheWeightStepsTowardTheTargetAtWeightSpeed) {
    // A frame moves the weight by a full weightSpeed * dt toward the target and holds it within 0
    // to 1, without shortening the step to land on the target. At speed 1 and 0.3 s frames, a
    // target of 0.5 gives 0.3, 0.6, 0.3 and so on. At the ends the range cuts the overshoot: 0.2 -
    // 0.4 becomes 0.
    const EaseCase cases[] = {
        {"rises to 1 and holds", 0.f, 2.f, 1.f, 0.1f, {0.2f, 0.4f, 0.6f, 0.8f, 1.f, 1.f, 1.f}},
        {"swings across a target between steps", 0.f, 1.f, 0.5f, 0.3f, {0.3f, 0.6f, 0.3f, 0.6f, 0.3f}},
        {"a target beyond 1 is held at 1", 0.f, 1.f, 2.f, 0.25f, {0.25f, 0.5f, 0.75f, 1.f, 1.f}},
        {"falls to 0 and holds", 1.f, 4.f, 0.f, 0.1f, {0.6f, 0.2f, 0.f, 0.f}},
        {"a target below 0 is held at 0", 0.5f, 1.f, -1.f, 0.2f, {0.3f, 0.1f, 0.f, 0.f}},
        {"weightSpeed 0 never moves", 0.3f, 0.f, 1.f, 0.1f, {0.3f, 0.3f, 0.3f}},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new World needs its systems and scene set up again. With one world kept, FindObject
        // could return an earlier case's Npc. The cached pointers refer to the old world until
        // LoadAim sets them.
        world = std::make_unique<World>();
        world->AddSystem<LevelAssets>().SetRoot(WAYMARK_SOURCE_DIR "/demo", &world->settings());
        world->CreateScene("Test");
        LoadAim(c.weight, c.weightSpeed);
        // A target that began at 0 would show up here: the case starting at 1 with speed 4 would
        // lose 0.4 a frame and be at 0 after three.
        Step(3, c.dt);
        // Until SetWeight the target is the constraint's own weight: nothing moves.
        EXPECT_NEAR(aim->weight(), c.weight, 1e-6f);
        EXPECT_NEAR(controller->targetWeight, c.weight, 1e-6f);
        controller->SetWeight(c.target);
        for (size_t i = 0; i < c.expected.size(); ++i) {
            Step(1, c.dt);
            EXPECT_NEAR(aim->weight(), c.expected[i], 1e-5f) << "frame " << i + 1;
        }
    }
}

TEST_F(AimTest, ASetWeightFromOnStartHoldsWhicheverObjectComesFirst) {
    const std::string look = R"({"name": "Look", "components": [{"type": "OnStart", "customEvent": [
        {"target": "Npc", "component": "MultiAimConstraintControler", "operation": "SetWeight",
         "argument": 1.0}]}]})";
    const std::string npc = R"({"name": "Npc", "components": [
        {"type": "Model", "model": "assets/models/Humanoid.glb"},
        {"type": "AimConstraint", "bones": ["Neck", "Head"], "targets": ["Player"], "weight": 0},
        {"type": "MultiAimConstraintControler", "weightSpeed": 2}]})";
    const std::string player = R"({"name": "Player", "position": [3, 1.75, 3]})";
    for (bool listFirst : {true, false}) {
        SCOPED_TRACE(listFirst ? "the OnStart list first" : "the character first");
        world = std::make_unique<World>();
        world->AddSystem<LevelAssets>().SetRoot(WAYMARK_SOURCE_DIR "/demo", &world->settings());
        world->CreateScene("Test");
        Load(R"({"objects": [)" + player + "," + (listFirst ? look + "," + npc : npc + "," + look) +
             "]}");
        aim = world->FindObject("Npc")->GetComponent<AimConstraint>();
        controller = world->FindObject("Npc")->GetComponent<MultiAimConstraintControler>();
        Step(1, 0.1f);
        // The constraint's own weight is 0, so a controller that copied it into the target after
        // the list had run would undo the SetWeight.
        EXPECT_EQ(controller->targetWeight, 1.f);
        // At 2 * 0.1 = 0.2 a frame the rise takes five frames. Six have run by the end, so the
        // result does not depend on whether the first one moved the weight.
        Step(5, 0.1f);
        EXPECT_NEAR(aim->weight(), 1.f, 1e-5f) << "the head looks at the player from the start";
    }
}

TEST_F(AimTest, TheHeadTurnsTowardThePlayerAsTheWeightEasesIn) {
    LoadAim(0.f, 2.f);
    Step(1, 0.1f);
    const float offAxis = DegreesBetween(Vec3(0, 0, 1), ToPlayer());
    ASSERT_GT(offAxis, 40.f);
    EXPECT_LT(DegreesBetween(HeadForward(), Vec3(0, 0, 1)), 0.01f);

    // Level data fades the look in, as a trigger or a dialog line would.
    world->FindObject("Npc")->GetComponent<MultiAimConstraintControler>()->SetWeight(1.f);
    float last = 0.f;
    for (int frame = 1; frame <= 5; ++frame) {
        Step(1, 0.1f);
        const float turned = DegreesBetween(HeadForward(), Vec3(0, 0, 1));
        EXPECT_GT(turned, last + 2.f) << "frame " << frame;
        last = turned;
    }
    EXPECT_LT(DegreesBetween(HeadForward(), ToPlayer()), 0.5f);

    // The player walks round to the other side: the head follows at once.
    world->FindObject("Player")->transform().SetPosition(Vec3(-2.f, 1.2f, 2.f));
    // One frame is enough because only the weight is eased: at weight 1 the direction follows the
    // target without delay.
    Step(1, 0.1f);
    EXPECT_LT(DegreesBetween(HeadForward(), ToPlayer()), 0.5f);
    EXPECT_LT(HeadForward().x, -0.5f);

    // Paused: the frame time is 0 and the weight stays where it is.
    controller->SetWeight(0.f);
    // Two frames of 0.2 bring 1 down to 0.6. The pause has to start partway, as a weight already
    // at its target would stand still without one.
    Step(2, 0.1f);
    EXPECT_NEAR(aim->weight(), 0.6f, 1e-5f);
    world->time().timeScale = 0.f;
    Step(10, 0.1f);
    EXPECT_NEAR(aim->weight(), 0.6f, 1e-5f);
    world->time().timeScale = 1.f;
    // 0.6 needs three frames to reach 0. The fourth removes any remainder from rounding, which
    // allows the comparison with an exact 0.
    Step(4, 0.1f);
    EXPECT_EQ(aim->weight(), 0.f);
    EXPECT_LT(DegreesBetween(HeadForward(), Vec3(0, 0, 1)), 0.01f);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(AimTest, WithoutAConstraintItReportsBeforeTheFirstFrameAndEveryFrame) {
    Load(R"({"objects": [{"name": "Npc", "components": [
        {"type": "MultiAimConstraintControler", "weightSpeed": 1}]}]})");
    Step(3);
    // One report before the first frame and one from each of the three frames make four.
    EXPECT_EQ(Errors(), std::vector<std::string>(
                            4,
                            "(Npc) [MultiAimConstraintControler.constraint]: no AimConstraint on "
                            "this object"));
}

TEST_F(AimTest, SpawnedCharactersEachGestureAndLookWithTheirOwnParts) {
    // Copies must not share the original's AnimParams or constraint.
    Load(R"({"objects": [{"name": "Player", "position": [3, 1.7, 3]}]})");
    auto& store = world->GetSystem<LevelAssets>()->store();
    LevelReport report;
    auto* t = dynamic_cast<Template*>(
        store.Load("template", "templates/Character.template.json", report, "", ""));
    ASSERT_NE(t, nullptr) << report.Lines().front();
    SceneObject& a = t->Spawn(*world, Vec3(-2.f, 0.f, 0.f), math::Identity());
    SceneObject& b = t->Spawn(*world, Vec3(1.f, 0.f, 0.f), math::Identity());
    for (SceneObject* o : {&a, &b})
        o->GetComponent<AimConstraint>()->targets = {Ref<SceneObject>(world->FindObject("Player"))};
    Step(1, 0.1f);
    b.GetComponent<morvekNPC>()->GetAngry(true);
    b.GetComponent<MultiAimConstraintControler>()->SetWeight(1.f);
    // Five frames make 0.5 s, so b reaches 1 only if the template's weightSpeed is at least 2. a
    // gets no calls, so a component shared between the copies would show up as a change on it.
    Step(5, 0.1f);
    EXPECT_FALSE(a.GetComponent<AnimParams>()->GetBool("Angry"));
    EXPECT_TRUE(b.GetComponent<AnimParams>()->GetBool("Angry"));
    EXPECT_EQ(a.GetComponent<AimConstraint>()->weight(), 0.f);
    EXPECT_EQ(b.GetComponent<AimConstraint>()->weight(), 1.f);
    SceneObject* head = b.GetComponent<Model>()->FindNode("Head");
    const Vec3 toPlayer =
        world->FindObject("Player")->transform().position() - head->transform().position();
    EXPECT_LT(DegreesBetween(head->transform().TransformDirection(Vec3(0, 0, 1)), toPlayer), 1.f);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// --- The picture ------------------------------------------------------------------------------

// Skin is much redder than it is blue; the grey-blue background and the blue shirt are not.
bool IsSkin(Color c) {
    // The second condition rules out dark pixels. The background (0.3, 0.35, 0.45) fails the
    // first, as 0.3 is not above 0.55.
    return c.r > c.b + 0.1f && c.r > 0.2f;
}

TEST_F(GestureTest, AGestureChangesWhatThePlayerSees) {
    // The character faces the camera; GetAngry puts its fists on its hips.
    LoadNpc(R"(,
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.2, -3], "components": [
            {"type": "Camera", "fieldOfView": 50, "backgroundColor": [0.3, 0.35, 0.45]}]},
        {"name": "Sun", "rotation": [40, 30, 0], "components": [{"type": "Light", "ambient": [0.4, 0.4, 0.4]}]})");
    world->FindObject("Npc")->transform().SetRotation(math::Euler(0.f, 180.f, 0.f));
    world->EnsureSystem<RenderSystem>().SetScreenSize(320, 240);
    std::string error;
    auto capture = OffscreenCapture::Create(&error);
    ASSERT_NE(capture, nullptr) << error;
    const auto shot = [&] {
        Image image;
        // ASSERT macros cannot be used in a lambda that returns a value, so a failed capture is
        // only recorded here; the check for an empty image further down ends the test before
        // pixels are read.
        EXPECT_TRUE(capture->Capture(*world, image, &error)) << error;
        return image;
    };
    const auto pixel = [&](const Image& image, Vec3 p) {
        // Screen y counts up from the bottom and image rows count down from the top: in a picture
        // 240 high, y = 0 is row 239.
        const Vec3 s = Camera::main(*world)->WorldToScreenPoint(p);
        return image.At(static_cast<int>(s.x), image.height - 1 - static_cast<int>(s.y));
    };
    const auto palm = [&] {
        const Vec3 wrist = ModelOf("Npc").FindNode("Hand.L")->transform().position();
        const Vec3 elbow = ModelOf("Npc").FindNode("LowerArm.L")->transform().position();
        return wrist + glm::normalize(wrist - elbow) * 0.05f;
    };

    Step(30);
    const Image idle = shot();
    // The palm is worked out from the live skeleton, so it must be read before the next gesture
    // moves the arm.
    const Vec3 idlePalm = palm();
    npc->GetAngry(true);
    Step(30);
    EXPECT_EQ(anim->currentState(), "Angry");
    const Image angry = shot();
    ASSERT_FALSE(idle.empty());
    ASSERT_EQ(idle.rgba.size(), angry.rgba.size());
    size_t changed = 0;
    // A pixel takes four bytes, and only its red and blue differences are summed: 20 in red and 15
    // in blue give 35 and count, while slight shading changes do not.
    for (size_t i = 0; i < idle.rgba.size(); i += 4)
        if (std::abs(int(idle.rgba[i]) - int(angry.rgba[i])) +
                std::abs(int(idle.rgba[i + 2]) - int(angry.rgba[i + 2])) >
            30)
            ++changed;
    EXPECT_GT(changed, 150u);
    // The hand has left the side of the leg for the hip: skin where it is now and not before,
    // and no skin left where it hung.
    const Vec3 angryPalm = palm();
    // The sample points must lie apart, or the four colour checks below would contradict each
    // other.
    EXPECT_GT(glm::length(angryPalm - idlePalm), 0.1f);
    EXPECT_TRUE(IsSkin(pixel(angry, angryPalm)));
    EXPECT_FALSE(IsSkin(pixel(idle, angryPalm)));
    EXPECT_TRUE(IsSkin(pixel(idle, idlePalm)));
    EXPECT_FALSE(IsSkin(pixel(angry, idlePalm)));
    WritePng(idle, WAYMARK_BINARY_DIR "/npc-idle.png", nullptr);
    WritePng(angry, WAYMARK_BINARY_DIR "/npc-angry.png", nullptr);
}

}  // namespace
}  // namespace waymark::test
