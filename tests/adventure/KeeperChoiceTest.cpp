// The keeper's question in the demo's lodge: each of its three answers changes what happens
// next. The walkthrough takes the first; here each is taken in turn, after the walkthrough's own
// way up to the question, and then the lodge door's code panel and the keeper are tried.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/Walkthrough.h"
#include "waymark/anim/AnimParams.h"
#include "waymark/app/InputScript.h"
#include "waymark/core/Log.h"
#include "waymark/game/interaction/DoorSystem.h"
#include "waymark/ui/TextLabel.h"

namespace waymark::test {
namespace {

// The walkthrough's lines before the answer: the title, the walk up, the keeper's two lines and
// the question, which is open from frame 385 on.
std::string WalkthroughUpToTheQuestion() {
    std::ifstream in(WAYMARK_SOURCE_DIR "/demo/input/walkthrough.txt");
    std::string line, out;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        int frame = 0;
        if (words >> frame && frame < 400) out += line + "\n";
    }
    return out;
}

struct Answer {
    int index;
    const char* said;          // the log line of the answer
    bool stageAdvances;        // "Stage / 1": the keeper has told something
    bool keyInShed;            // the key lies on the shed's shelf
    bool panelOpensDoor;       // button 3 of the code panel unlocks the lodge door
    const char* keeperAgain;   // what the keeper says when asked again
};

const Answer kAnswers[] = {
    {0, "Lodge: asked for the key", true, true, false,
     "Keeper: The key's on the shelf in the shed. Weight on the plate, and the door gives."},
    {1, "Lodge: asked for the number", true, false, true,
     "Keeper: Three, I said. On the panel by the door."},
    {2, "Lodge: asked nothing", false, false, false,
     "Keeper: Evening, traveller. The lodge is shut for the night, and the hound sleeps inside."},
};

class KeeperChoiceTest : public ::testing::TestWithParam<Answer> {
protected:
    KeeperChoiceTest() {}
    ~KeeperChoiceTest() override {}
    MemoryLogSink log;
};

TEST_P(KeeperChoiceTest, TheAnswerDecidesWhatHappensNext) {
    const Answer& a = GetParam();
    // 300: button 3 while the panel is still dark; 410: the answer; 475: E closes the keeper's
    // reply; 500: button 3 again; 520: asked again (the player still faces the keeper).
    const std::string script = WalkthroughUpToTheQuestion() +
                               "300 call \"Yard/Code Panel/B3\" IntractableObject _Intract\n"
                               "410 call Question SetChoice _SetChoice " +
                               std::to_string(a.index) +
                               "\n475 key tap e\n"
                               "500 call \"Yard/Code Panel/B3\" IntractableObject _Intract\n"
                               "520 call Keeper IntractableObject _Intract\n"
                               "600 quit\n";
    GameSession session;
    LevelReport report;
    ASSERT_TRUE(session.Open(WAYMARK_SOURCE_DIR "/demo/game.json", report));
    InputScript input;
    std::vector<InputScriptError> errors;
    ASSERT_TRUE(input.Parse(script, errors)) << errors.front().ToString("script");
    session.world().AddSystem<InputScriptPlayer>().Play(std::move(input));
    ASSERT_TRUE(session.Start(0, report));
    World& world = session.world();

    bool angry = false;
    PlayWalkthrough(session, [&](int frame) {
        // Cross as played, while his reply is read (E closes it at 475).
        if (SceneObject* keeper = world.FindObject("Keeper"); keeper && frame < 475)
            angry |= keeper->GetComponent<AnimParams>()->currentState() == "Angry";
    });

    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Texts(LogLevel::Error).front();
    EXPECT_TRUE(log.Contains(LogLevel::Info, a.said));
    EXPECT_EQ(log.Contains(LogLevel::Info, "Stage / 1"), a.stageAdvances);
    SceneObject* key = world.FindObject("Shed/Key/Item");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->activeInHierarchy(), a.keyInShed);
    EXPECT_EQ(log.Contains(LogLevel::Info, "Lodge: the door is unlocked"), a.panelOpensDoor);
    EXPECT_EQ(log.Contains(LogLevel::Info, "Lodge: the lodge door opens"), a.panelOpensDoor);
    EXPECT_EQ(angry, a.index == 2) << "only \"Never mind.\" makes the keeper cross";
    SceneObject* line = world.FindObject("Hud/Dialog/Line");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetComponent<TextLabel>()->text, a.keeperAgain);
}

INSTANTIATE_TEST_SUITE_P(EachAnswer, KeeperChoiceTest, ::testing::ValuesIn(kAnswers),
                         [](const auto& info) { return "Answer" + std::to_string(info.param.index); });

}  // namespace
}  // namespace waymark::test
