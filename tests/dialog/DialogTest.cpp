// The dialog system, its lines and the choice maker, driven from level data the way a level
// wires them: line A, line B, a three-answer question, then the dialog closes. Debuging lines
// stand in for the player's freeze and release, so the log shows the order of events.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdl_gl/OffscreenCapture.h"
#include "support/LevelSnippet.h"
#include "support/ScreenRegions.h"
#include "support/WorldFixture.h"
#include "waymark/core/SceneObject.h"
#include "waymark/game/dialog/DialogSystem.h"
#include "waymark/game/dialog/SetChoice.h"
#include "waymark/game/dialog/SetDialog.h"
#include "waymark/game/progress/Pausing.h"
#include "waymark/input/InputSystem.h"
#include "waymark/render/Camera.h"
#include "waymark/render/RenderSystem.h"
#include "waymark/render/Texture.h"
#include "waymark/ui/ScreenRect.h"
#include "waymark/ui/TextLabel.h"

namespace waymark::test {
namespace {

using game::DialogSystem;
using game::SetChoice;
using game::SetDialog;

// Makes a probe object: when an event list calls its _Toggle, its own name appears in the log, so
// Infos() reads as the order of events. The result ends in a comma, so another object must follow
// it in the array.
std::string Say(const char* name) {
    return Concat(R"({"name": ")", name, R"(", "components": [{"type": "Debuging", "DebugText": ")",
                  name, R"("}]},)");
}
// Makes one entry of an event list. Unlike Say it adds no comma, so callers put one between two
// entries. Call("B", "SetDialog", "_SetDialog") yields an entry that shows line B.
std::string Call(const char* target, const char* component, const char* op) {
    return Concat(R"({"target": ")", target, R"(", "component": ")", component,
                  R"(", "operation": ")", op, R"("})");
}
// Makes answer button i under Choice, plus a label stretched over it. Both anchors are at the
// panel's centre, so the position is an offset from there: {-100, 0} puts the button's centre at x
// 60 on the 320 wide screen. The "?" caption is a placeholder that the option's OptionButtonText
// replaces before the first frame.
std::string Answer(int i, Vec2 at) {
    return Concat(R"({"name": "Answer)", i, R"(", "parent": "Choice", "position": [)", at.x, ", ",
                  at.y, R"(, 0], "components": [
        {"type": "ScreenRect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [90, 50]},
        {"type": "ScreenImage", "color": [0.2, 0.3, 0.9, 1]}, {"type": "Button"}]},
      {"name": "Label", "parent": "Choice/Answer)",
                  i, R"(", "components": [
        {"type": "ScreenRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
        {"type": "TextLabel", "text": "?", "color": [1, 1, 1, 1], "alignment": "MiddleCenter"}]},)");
}

// The panel fills the lower half of a 320 x 180 screen; the question panel sits in the upper
// half with three answers in a row.
std::string Scenario() {
    // The flow lives in the event lists: A's OnDialogContinue shows B, B's opens Question, and
    // each option first logs its ChoseN and then calls CloseDialog. Entries run in list order, so
    // swapping them changes the expected logs. The End object carries no comma and closes the
    // array; tests also use it as a bare host for components they add.
    return Concat(R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "backgroundColor": [0, 0, 0, 1]}]},)",
                  Say("Show"), Say("CanContinue"), Say("CanNotContinue"), Say("Close"),
                  Say("IntractA"), Say("IntractB"), Say("Chose0"), Say("Chose1"), Say("Chose2"),
                  Say("ChoiceClosed"), R"(
      {"name": "Dialog", "components": [{"type": "DialogSystem", "DialogUI": "Panel",
        "ContinueText": "Panel/Prompt", "DialogText": "Panel/Text",
        "OnDialogShow": [)",
                  Call("Show", "Debuging", "_Toggle"), R"(],
        "OnCanContinue": [)",
                  Call("CanContinue", "Debuging", "_Toggle"), R"(],
        "OnCanNotContinue": [)",
                  Call("CanNotContinue", "Debuging", "_Toggle"), R"(],
        "OnDialogClose": [)",
                  Call("Close", "Debuging", "_Toggle"), R"(]}]},
      {"name": "A", "components": [{"type": "SetDialog", "DialogTextString": "Line A",
        "DialogTextColor": [1, 0, 0, 1], "DialogTime": 2,
        "OnDialogIntract": [)",
                  Call("IntractA", "Debuging", "_Toggle"), R"(],
        "OnDialogContinue": [)",
                  Call("B", "SetDialog", "_SetDialog"), R"(]}]},
      {"name": "B", "components": [{"type": "SetDialog", "DialogTextString": "Line B",
        "DialogTextColor": [0, 1, 0, 1], "DialogTime": 1,
        "OnDialogIntract": [)",
                  Call("IntractB", "Debuging", "_Toggle"), R"(],
        "OnDialogContinue": [)",
                  Call("Question", "SetChoice", "_ShowChoice"), R"(]}]},
      {"name": "Question", "components": [{"type": "SetChoice", "ChoiceText": "Which?",
        "ChoiceUI": "Choice", "ChoiceTextLabel": "Choice",
        "OnCloseChoice": [)",
                  Call("ChoiceClosed", "Debuging", "_Toggle"), R"(],
        "Options": [
          {"OptionButtonText": "One", "ChoiceButton": "Choice/Answer0", "OnChoice": [)",
                  Call("Chose0", "Debuging", "_Toggle"), ",",
                  Call("Dialog", "DialogSystem", "CloseDialog"), R"(]},
          {"OptionButtonText": "Two", "ChoiceButton": "Choice/Answer1", "OnChoice": [)",
                  Call("Chose1", "Debuging", "_Toggle"), ",",
                  Call("Dialog", "DialogSystem", "CloseDialog"), R"(]},
          {"OptionButtonText": "Three", "ChoiceButton": "Choice/Answer2", "OnChoice": [)",
                  Call("Chose2", "Debuging", "_Toggle"), ",",
                  Call("Dialog", "DialogSystem", "CloseDialog"), R"(]}]}]},
      {"name": "Panel", "components": [
        {"type": "ScreenRect", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "size": [0, 0], "pivot": [0, 0]},
        {"type": "ScreenImage", "color": [0, 0, 1, 1]}]},
      {"name": "Text", "parent": "Panel", "components": [
        {"type": "ScreenRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0], "raycastTarget": false},
        {"type": "TextLabel", "fontSize": 40, "alignment": "MiddleCenter"}]},
      {"name": "Prompt", "parent": "Panel", "position": [-30, 10, 0], "components": [
        {"type": "ScreenRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "size": [20, 20]},
        {"type": "ScreenImage", "color": [1, 1, 0, 1]}]},
      {"name": "Choice", "active": false, "components": [
        {"type": "ScreenRect", "anchorMin": [0, 0.5], "anchorMax": [1, 1], "size": [0, 0], "pivot": [0, 0]},
        {"type": "ScreenImage", "color": [0.5, 0.5, 0.5, 1]},
        {"type": "TextLabel", "fontSize": 16}]},)",
                  Answer(0, {-100, 0}), Answer(1, {0, 0}), Answer(2, {100, 0}), R"(
      {"name": "End", "components": []}
    ]})");
}

// Loads the scenario into a fresh world for each test and runs one frame, so that start work is
// done before a test begins. The log is emptied last, which leaves a test with only the messages
// it causes itself.
class DialogTest : public WorldFixture {
protected:
    DialogTest() {
        input = &world->EnsureSystem<InputSystem>();
        // Input and rendering get the same 320 x 180 size, so a click position and a captured
        // pixel refer to the same layout.
        input->SetScreenSize({320, 180});
        world->EnsureSystem<RenderSystem>().SetScreenSize(320, 180);
        auto errors = LoadLevelSnippet(*world, Scenario());
        // The message after << is evaluated only on failure, so front() is never called on an
        // empty list.
        EXPECT_TRUE(errors.empty()) << errors.front();
        Step();
        dialog = world->FindObject("Dialog")->GetComponent<DialogSystem>();
        a = world->FindObject("A")->GetComponent<SetDialog>();
        log.lines.clear();
    }
    // Reads the object's own flag, not its state in the hierarchy. A hidden panel therefore does
    // not make its prompt count as hidden; the prompt must have been switched off itself. The path
    // has to exist, as the result is dereferenced unchecked.
    bool Shown(const char* path) { return world->FindObject(path)->activeSelf(); }
    // Press and release fall in separate frames, so the interface sees both changes. Here y counts
    // up from the bottom of the screen: 135 is the middle of the upper half, 90 to 180. A click
    // also moves game time on by two frames, which counts towards pending delays.
    void Click(Vec2 at) {
        input->MoveMouseTo(at);
        input->SetMouseButton(MouseButton::Left, true);
        Step();
        input->SetMouseButton(MouseButton::Left, false);
        Step();
    }
    InputSystem* input = nullptr;
    // These are plain pointers into the world; after a test destroys the Dialog object, dialog
    // must not be used.
    DialogSystem* dialog = nullptr;
    SetDialog* a = nullptr;
};

TEST_F(DialogTest, LinesChoiceAndCloseRunInTheOrderOfThePart) {
    EXPECT_FALSE(Shown("Panel")) << "hidden before the first frame";
    EXPECT_FALSE(Shown("Panel/Prompt"));
    EXPECT_EQ(TextLabel::FindIn(*world->FindObject("Choice/Answer1"))->text, "Two")
        << "captions are written before the first frame though the panel is hidden";

    a->_SetDialog();
    // The system's OnDialogShow comes before the line's own OnDialogIntract.
    EXPECT_EQ(Infos(), (std::vector<std::string>{"Show", "IntractA"}));
    auto* text = world->FindObject("Panel/Text")->GetComponent<TextLabel>();
    EXPECT_EQ(text->text, "Line A");
    EXPECT_EQ(text->color, (Color{1, 0, 0, 1}));
    dialog->_Continue();  // too early: ignored without a message
    Step(99);
    EXPECT_FALSE(Shown("Panel/Prompt")) << "2 s at 0.02 s is 100 frames";
    Step();
    EXPECT_TRUE(Shown("Panel/Prompt"));

    log.lines.clear();
    dialog->_Continue();
    dialog->_Continue();  // the prompt is down again: ignored
    // The line's continue list runs before the prompt is taken down: B is already shown, with its
    // Show and IntractB, when CanNotContinue is raised. The second _Continue adds nothing to this
    // list.
    EXPECT_EQ(Infos(),
              (std::vector<std::string>{"OnDialogContinue", "Show", "IntractB", "CanNotContinue"}));
    EXPECT_EQ(text->text, "Line B");
    EXPECT_EQ(text->color, (Color{0, 1, 0, 1}));
    Step(50);
    EXPECT_TRUE(Shown("Panel/Prompt")) << "B's own 1 s delay";

    log.lines.clear();
    dialog->_Continue();  // B's list opens the question
    EXPECT_TRUE(Shown("Choice"));
    EXPECT_EQ(world->FindObject("Choice")->GetComponent<TextLabel>()->text, "Which?");
    Click({160, 135});  // the middle answer
    // The click logs the option's index, 1, then runs that option's list, in which CloseDialog
    // raises Close, and only then raises OnCloseChoice. CanNotContinue near the front still
    // belongs to the _Continue that opened the question.
    EXPECT_EQ(Infos(),
              (std::vector<std::string>{"OnDialogContinue", "CanNotContinue", "1", "Chose1",
                                        "OnDialogClose", "Close", "ChoiceClosed"}));
    EXPECT_FALSE(Shown("Choice"));
    EXPECT_FALSE(Shown("Panel"));
    EXPECT_FALSE(dialog->canContinue);
}

TEST_F(DialogTest, ContinueThatClosesHidesPanelBeforePrompt) {
    SetDialog& b = *world->FindObject("B")->GetComponent<SetDialog>();
    b.OnDialogContinue.entries().clear();
    // B's continue list now holds nothing but CloseDialog, so the dialog closes while _Continue is
    // still running.
    b.OnDialogContinue.AddEntry(*dialog, *TypeOf<DialogSystem>().FindOperation("CloseDialog"));
    b._SetDialog();
    // B's 1 s is 50 frames; the extra frame leaves room for rounding in the summed time.
    Step(51);
    log.lines.clear();
    dialog->_Continue();
    // CanNotContinue comes last because it is raised after the continue list, even when that list
    // has closed the dialog. The prompt's own flag must end up cleared too, or it would reappear
    // with the next panel.
    EXPECT_EQ(Infos(), (std::vector<std::string>{"OnDialogContinue", "OnDialogClose", "Close",
                                                 "CanNotContinue"}));
    EXPECT_FALSE(Shown("Panel"));
    EXPECT_FALSE(Shown("Panel/Prompt"));
}

TEST_F(DialogTest, PendingPromptsAreNeverCancelledAndPausingFreezesThem) {
    // A with 2 s, then 1 s later B with 5 s: A's pending call shows the prompt at 2 s.
    SetDialog& b = *world->FindObject("B")->GetComponent<SetDialog>();
    b.DialogTime = 5.f;
    a->_SetDialog();
    Step(50);
    b._SetDialog();
    // This brings the clock to 2 s, when A's call falls due. B's own call, due at about 6 s, stays
    // queued for the rest of the test.
    Step(50);
    EXPECT_TRUE(Shown("Panel/Prompt")) << "A's pending call shows B's prompt early";

    // Takes the prompt down again, so that the next time it shows can only come from the new zero
    // delay.
    dialog->_Continue();
    b.DialogTime = 0.f;
    b._SetDialog();
    EXPECT_FALSE(Shown("Panel/Prompt")) << "never inside the call";
    Step();
    EXPECT_TRUE(Shown("Panel/Prompt"));

    dialog->_Continue();
    b.DialogTime = 0.5f;
    b._SetDialog();
    auto* pausing = &world->FindObject("End")->AddComponent<game::Pausing>();
    pausing->_Toggle();
    // The 500 frames would be 10 s of running time, far beyond the 0.5 s delay and beyond B's
    // older 5 s call as well. Neither may fire, so both must count scaled time.
    Step(500);
    EXPECT_FALSE(Shown("Panel/Prompt")) << "paused: the prompt waits";
    pausing->_Toggle();
    // The 0.5 s delay is 25 frames: 20 are too few, and the 6 after them pass it with one to
    // spare.
    Step(20);
    EXPECT_FALSE(Shown("Panel/Prompt"));
    Step(6);
    EXPECT_TRUE(Shown("Panel/Prompt"));
}

TEST_F(DialogTest, ChoiceErrorsAndNoDialogSystem) {
    SetChoice& q = *world->FindObject("Question")->GetComponent<SetChoice>();
    q._ShowChoice();
    log.lines.clear();
    // Three options make 0 to 2 the valid indices. The index is logged before it is checked, so
    // "3" appears even though no option runs; the error then names the object, the component and
    // the field.
    q._SetChoice(3);
    EXPECT_EQ(Infos(), (std::vector<std::string>{"3"}));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("(Question) [SetChoice.Options]: index 3 is out of range"),
              std::string::npos)
        << Errors()[0];
    EXPECT_TRUE(Shown("Choice")) << "the panel keeps its state";

    log.lines.clear();
    world->Destroy(*world->FindObject("Dialog"));
    // Lets the destruction take effect before a new SetDialog is added that has no system to find.
    Step();
    auto& lone = world->FindObject("End")->AddComponent<SetDialog>();
    lone.OnDialogIntract.AddListener([] { Log::Info("raised"); });
    Step();
    lone._SetDialog();
    EXPECT_TRUE(Infos().empty()) << "nothing shown, OnDialogIntract not raised";
    // The log was emptied before the component was added, so this single error is the total for
    // its start and the call together.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("(End) [SetDialog.dialogSystem]"), std::string::npos) << Errors()[0];
}

// A line that an OnStart list shows appears, panel and all, whatever the order of the three
// objects in the file: the line has its dialog system and the system has hidden its panel
// before any list is raised.
class DialogStartOrderTest : public WorldFixture {};

// Three objects can be ordered in six ways, and all six are loaded. Each piece ends in a comma, so
// the pieces can be joined in any order ahead of rest, which ends without one.
TEST_F(DialogStartOrderTest, ALineShownFromOnStartAppearsInEveryObjectOrder) {
    const std::string begin = Concat(R"({"name": "Begin", "components": [{"type": "OnStart",
        "customEvent": [)",
                                     Call("LineA", "SetDialog", "_SetDialog"), R"(]}]},)");
    const std::string line = R"({"name": "LineA", "components": [{"type": "SetDialog",
        "DialogTextString": "Hello", "DialogTime": 0.1}]},)";
    const std::string system = Concat(R"({"name": "Dialog", "components": [{"type": "DialogSystem",
        "DialogUI": "Panel", "ContinueText": "Panel/Prompt", "DialogText": "Panel/Text",
        "OnDialogShow": [)",
                                      Call("Show", "Debuging", "_Toggle"), R"(],
        "OnCanContinue": [)",
                                      Call("CanContinue", "Debuging", "_Toggle"), R"(]}]},)");
    const std::string rest = Concat(Say("Show"), Say("CanContinue"), R"(
      {"name": "Panel", "components": [{"type": "ScreenRect"}]},
      {"name": "Text", "parent": "Panel", "components": [{"type": "ScreenRect"}, {"type": "TextLabel"}]},
      {"name": "Prompt", "parent": "Panel", "components": [{"type": "ScreenRect"}]})");
    const struct {
        const char* name;
        std::string objects;
    } orders[] = {
        {"list, line, system", begin + line + system},
        {"list, system, line", begin + system + line},
        {"line, list, system", line + begin + system},
        {"line, system, list", line + system + begin},
        {"system, list, line", system + begin + line},
        {"system, line, list", system + line + begin},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(order.name);
        // Every order needs its own world, since names such as Dialog and Panel would otherwise
        // exist twice; the assignment also destroys the previous world. The log is cleared for the
        // same reason: each order must produce its messages by itself.
        world = std::make_unique<World>();
        world->CreateScene("Test");
        log.Clear();
        auto errors = LoadLevelSnippet(*world, R"({"objects": [)" + order.objects + rest + "]}");
        ASSERT_TRUE(errors.empty()) << errors.front();
        Step();
        // One frame both starts the objects and raises the OnStart list. CanContinue is absent
        // because the 0.1 s delay is still running.
        EXPECT_EQ(Infos(), (std::vector<std::string>{"Show"}));
        EXPECT_TRUE(Errors().empty()) << Errors().front();
        EXPECT_TRUE(world->FindObject("Panel")->activeSelf()) << "the line is on screen";
        EXPECT_FALSE(world->FindObject("Panel/Prompt")->activeSelf()) << "its delay runs";
        EXPECT_EQ(world->FindObject("Panel/Text")->GetComponent<TextLabel>()->text, "Hello");
        // The delay is 5 frames, plus one for rounding.
        Step(6);
        EXPECT_TRUE(world->FindObject("Panel/Prompt")->activeSelf());
        EXPECT_EQ(Infos(), (std::vector<std::string>{"Show", "CanContinue"}));
    }
}

TEST_F(DialogTest, ScreenshotShowsPanelTextAndAnswersThenNothing) {
    std::string error;
    auto capture = OffscreenCapture::Create(&error);
    // Where no offscreen capture can be created the test is skipped with the reason, not failed.
    if (!capture) GTEST_SKIP() << error;
    const Color blue{0, 0, 1, 1}, red{1, 0, 0, 1}, grey{0.5f, 0.5f, 0.5f, 1},
        answer{0.2f, 0.3f, 0.9f, 1};
    Image img;

    a->_SetDialog();
    Step();
    ASSERT_TRUE(capture->Capture(*world, img, &error)) << error;
    // The lower half is the panel; the line's red text sits in its middle.
    EXPECT_GT(CountPixels(img, 0, 95, 320, 180, blue), 320 * 60);
    // Image rows count down from the top, so 110 to 160 lies in the lower half. The region has 120
    // x 50 = 6000 pixels; text should cover more than 100 of them but less than half.
    const int textPixels = CountPixels(img, 100, 110, 220, 160, red, 0.25f);
    EXPECT_GT(textPixels, 100) << "the text's glyphs";
    EXPECT_LT(textPixels, 120 * 50 / 2) << "glyphs, not a filled box";
    EXPECT_EQ(CountPixels(img, 0, 0, 320, 85, grey), 0) << "no question yet";

    Step(100);
    // The first call moves on from A to B and takes the prompt down, so the second is ignored.
    // After B's 50 frames the third one opens the question.
    dialog->_Continue();
    dialog->_Continue();
    Step(50);
    dialog->_Continue();
    Step();
    ASSERT_TRUE(capture->Capture(*world, img, &error)) << error;
    // Three answer buttons in a row across the question panel's middle (y 45 from the top).
    for (int x : {60, 160, 260})
        EXPECT_GT(CountPixels(img, x - 40, 30, x + 40, 60, answer), 300) << x;
    EXPECT_GT(CountPixels(img, 140, 30, 180, 60, Color{1, 1, 1, 1}, 0.3f), 5)
        << "the middle caption's glyphs";

    // The third answer's centre: 160 + 100 across, and 135 up from the bottom, which is row 45 in
    // the image.
    Click({260, 135});
    ASSERT_TRUE(capture->Capture(*world, img, &error)) << error;
    EXPECT_EQ(CountPixels(img, 0, 0, 320, 180, blue), 0) << "panel gone";
    EXPECT_EQ(CountPixels(img, 0, 0, 320, 180, answer), 0) << "answers gone";
    // All 57600 pixels must be the camera's black background, which also rules out leftovers in
    // colours not counted above.
    EXPECT_EQ(CountPixels(img, 0, 0, 320, 180, Color{0, 0, 0, 1}, 0.02f), 320 * 180);
}

}  // namespace
}  // namespace waymark::test
