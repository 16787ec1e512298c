// A dialog line makes a character talk for a while through its state machine's bool; stops are
// never cancelled, so an earlier talk's stop ends a later, longer one.

#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "waymark/anim/AnimParams.h"
#include "waymark/game/dialog/TalkingNPC.h"

namespace waymark {
namespace {

class TalkingNpcTest : public test::AnimFixture {
protected:
    void SetUp() override {
        Load(R"({"objects": [{"name": "Npc", "components": [
            {"type": "Model", "model": "assets/models/Humanoid.glb"},
            {"type": "AnimParams", "controller": "assets/anim/Character.animparams.json"},
            {"type": "TalkingNPC", "TalkAnimationBoolName": "Talk", "NPCAnimator": "Npc"}]}]})");
        anim = world->FindObject("Npc")->GetComponent<AnimParams>();
        npc = world->FindObject("Npc")->GetComponent<game::TalkingNPC>();
        Step(1);
    }
    AnimParams* anim = nullptr;
    game::TalkingNPC* npc = nullptr;
};

TEST_F(TalkingNpcTest, TalksForTheGivenTimeAndAnEarlierStopEndsALaterTalk) {
    npc->Talk(1.f);
    EXPECT_TRUE(anim->GetBool("Talk"));
    Step(49);  // 0.98 s
    EXPECT_TRUE(anim->GetBool("Talk"));
    Step(2);
    EXPECT_FALSE(anim->GetBool("Talk"));

    npc->Talk(1.f);
    Step(25);        // half a second in, a longer talk starts
    npc->Talk(3.f);  // its stop is due at 3.5 s, but the first one's comes at 1 s
    Step(27);
    EXPECT_FALSE(anim->GetBool("Talk"));
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(TalkingNpcTest, WithoutAnAnimatorItReportsAndDoesNothing) {
    npc->NPCAnimator = nullptr;
    npc->Talk(1.f);
    EXPECT_EQ(Errors(), std::vector<std::string>{"(Npc) [TalkingNPC.NPCAnimator]: is not set"});
}

}  // namespace
}  // namespace waymark
