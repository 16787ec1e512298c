// What the player sees along the walkthrough, checked by region and colour on pictures taken
// at fixed frames (after the frame has run, as `--screenshot N:...` takes them, 1280 x 720):
// the title, the crosshair and the named use prompt, the dialog panel with its line, the pause
// screen, the carried crate, the lodge door open, the fade to black, the hound in view and the
// ending. Regions come from the interface elements and the camera of the running game, so a
// moved element moves its check with it.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "sdl_gl/OffscreenCapture.h"
#include "support/ScreenRegions.h"
#include "support/Walkthrough.h"
#include "waymark/core/Log.h"
#include "waymark/render/Camera.h"
#include "waymark/ui/ScreenRect.h"
#include "waymark/ui/TextLabel.h"

namespace waymark::test {
namespace {

// The frames of demo/input/walkthrough.txt that the pictures are taken after.
enum Shot {
    kTitle = 29,      // the title, faded in, before Start is pressed
    kPrompt = 240,    // facing the keeper: "E  Talk to the keeper"
    kDialog = 300,    // his first line, its continue prompt up
    kPause = 600,     // the pause screen over the yard
    kCarry = 800,     // the crate carried toward the plate
    kDoorOpen = 1290, // the lodge door swung open onto the dark hall
    kFade = 1530,     // caught by the hound: black before the reload
    kChaser = 1665,   // back at the checkpoint, the hound running at the player
    kEnding = 2250,   // the ending, faded in, before its button is pressed
};

const Color kWhite{1, 1, 1, 1}, kLampYellow{1.f, 0.92f, 0.55f, 1}, kOrange{0.85f, 0.6f, 0.2f, 1};

// Image rows run from the top; interface and camera coordinates from the bottom.
struct Box {
    int x0, y0, x1, y1;
};

class WalkthroughScreenshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Log::SetTraceEnabled(false);
        std::string error;
        auto capture = OffscreenCapture::Create(&error);
        if (!capture) {
            setupError_ = new std::string(error);
            return;
        }
        shots_ = new std::map<int, Picture>;
        GameSession session;
        if (!StartDemo(session, "Init", "walkthrough.txt")) return;
        World& world = session.world();
        PlayWalkthrough(session, [&](int frame) {
            switch (frame) {
                case kTitle: case kPrompt: case kDialog: case kPause: case kCarry:
                case kDoorOpen: case kFade: case kChaser: case kEnding: break;
                default: return;
            }
            Picture& p = (*shots_)[frame];
            capture->Capture(world, p.image, &error);
            p.Note(world);
        });
    }
    static void TearDownTestSuite() {
        delete shots_;
        delete setupError_;
        shots_ = nullptr;
        setupError_ = nullptr;
    }

    // A picture with what the test needs to know of the world at that frame.
    struct Picture {
        Image image;
        std::map<std::string, Box> rects;        // interface elements by path, when shown
        std::map<std::string, std::string> texts;  // their text labels
        std::map<std::string, Vec3> points;      // world points on the screen (x, y from top)

        void Note(World& world) {
            const char* elements[] = {"Hud/Crosshair/Dot", "Hud/Prompt", "Hud/Prompt/Action",
                                      "Hud/Dialog", "Hud/Dialog/Line", "Hud/PausePanel",
                                      "Hud/PausePanel/Heading", "Canvas/TheEnd", "Canvas/Back"};
            for (const char* path : elements) {
                SceneObject* o = world.FindObject(path);
                if (!o || !o->activeInHierarchy()) continue;
                const ScreenRect* r = o->GetComponent<ScreenRect>();
                rects[path] = {int(r->min().x), image.height - int(r->max().y), int(r->max().x),
                               image.height - int(r->min().y)};
                if (const TextLabel* t = o->GetComponent<TextLabel>()) texts[path] = t->text;
            }
            const Camera* cam = Camera::main(world);
            if (!cam) return;
            auto note = [&](const char* name, Vec3 p) {
                const Vec3 s = cam->WorldToScreenPoint(p);
                points[name] = Vec3(s.x, float(image.height - 1) - s.y, s.z);
            };
            if (SceneObject* crate = world.FindObject("CameraHolder/Hold Point/Crate"))
                note("crate", crate->transform().position());
            if (SceneObject* eye = world.FindObject("Hall/Hound/Awake/Eye L"))
                note("hound eye", eye->transform().position());
            note("closed door", Vec3(0.f, 1.35f, 8.15f));  // the lodge door's leaf when shut
            note("open door", Vec3(-1.f, 1.35f, 9.1f));    // the leaf swung into the hall
        }
    };

    const Picture& Get(int frame) {
        static const Picture none;
        if (setupError_) ADD_FAILURE() << *setupError_;
        if (!shots_ || !shots_->count(frame) || (*shots_)[frame].image.empty()) {
            ADD_FAILURE() << "no picture after frame " << frame;
            return none;
        }
        return (*shots_)[frame];
    }
    static int Count(const Picture& p, const Box& b, Color c, float tol = 0.1f) {
        return CountPixels(p.image, b.x0, b.y0, b.x1, b.y1, c, tol);
    }
    static Box Around(Vec3 s, int half) {
        return {int(s.x) - half, int(s.y) - half, int(s.x) + half + 1, int(s.y) + half + 1};
    }

    static std::map<int, Picture>* shots_;
    static std::string* setupError_;
};

std::map<int, WalkthroughScreenshotTest::Picture>* WalkthroughScreenshotTest::shots_ = nullptr;
std::string* WalkthroughScreenshotTest::setupError_ = nullptr;

TEST_F(WalkthroughScreenshotTest, TitleShowsTheGamesName) {
    const Picture& p = Get(kTitle);
    if (p.image.empty()) return;
    // The name in gold glyphs in the upper left: text, not a filled box.
    const int gold = CountPixels(p.image, 40, 50, 520, 180, Color{1, 0.86f, 0.5f, 1}, 0.12f);
    EXPECT_GT(gold, 2000);
    EXPECT_LT(gold, 480 * 130 / 2);
}

TEST_F(WalkthroughScreenshotTest, CrosshairAndTheUsePromptNamingTheAction) {
    const Picture& p = Get(kPrompt);
    if (p.image.empty()) return;
    ASSERT_TRUE(p.rects.count("Hud/Crosshair/Dot"));
    EXPECT_GE(Count(p, p.rects.at("Hud/Crosshair/Dot"), kWhite, 0.15f), 9) << "the white dot";
    ASSERT_TRUE(p.rects.count("Hud/Prompt")) << "the prompt is shown";
    EXPECT_EQ(p.texts.at("Hud/Prompt/Action"), "Talk to the keeper");
    // The action's words in white over the prompt's dark bar, and the yellow key cap beside.
    const Box& action = p.rects.at("Hud/Prompt/Action");
    EXPECT_GT(Count(p, action, kWhite, 0.15f), 300);
    EXPECT_GT(MeanBrightness(p.image, action.x0, action.y0, action.x1, action.y1), 0.12f);
    const Box& bar = p.rects.at("Hud/Prompt");
    EXPECT_GT(Count(p, bar, Color{0.95f, 0.8f, 0.25f, 1}, 0.15f), 1000) << "the E key cap";
}

TEST_F(WalkthroughScreenshotTest, DialogPanelShowsTheKeepersLine) {
    const Picture& p = Get(kDialog);
    if (p.image.empty()) return;
    ASSERT_TRUE(p.rects.count("Hud/Dialog"));
    EXPECT_EQ(p.texts.at("Hud/Dialog/Line").rfind("Keeper: Evening, traveller.", 0), 0u);
    const Box& panel = p.rects.at("Hud/Dialog");
    EXPECT_LT(MeanBrightness(p.image, panel.x0, panel.y0, panel.x1, panel.y1), 0.25f)
        << "the dark panel covers the bottom of the view";
    const Box& line = p.rects.at("Hud/Dialog/Line");
    EXPECT_GT(Count(p, line, kWhite, 0.15f), 800) << "the line's words in white";
}

TEST_F(WalkthroughScreenshotTest, PauseScreenOverTheYard) {
    const Picture& p = Get(kPause);
    if (p.image.empty()) return;
    ASSERT_TRUE(p.rects.count("Hud/PausePanel")) << "the pause panel is shown";
    EXPECT_EQ(p.texts.at("Hud/PausePanel/Heading"), "Paused");
    const Box& heading = p.rects.at("Hud/PausePanel/Heading");
    EXPECT_GT(Count(p, heading, kWhite, 0.15f), 500);
    EXPECT_LT(MeanBrightness(p.image, 0, 0, 1280, 720), 0.3f) << "the yard darkened under it";
}

TEST_F(WalkthroughScreenshotTest, CrateCarriedInFrontOfTheView) {
    const Picture& p = Get(kCarry);
    if (p.image.empty()) return;
    ASSERT_TRUE(p.points.count("crate")) << "the crate hangs at the hold point";
    const Vec3 s = p.points.at("crate");
    EXPECT_GT(s.z, 0.f);
    EXPECT_GT(s.x, 640.f) << "held to the right";
    EXPECT_GT(s.y, 360.f) << "and low";
    // Its wood: warm, red over green over blue.
    const Color c = p.image.At(int(s.x), int(s.y));
    EXPECT_GT(c.r, c.g);
    EXPECT_GT(c.g, c.b + 0.05f) << c.r << " " << c.g << " " << c.b;
}

TEST_F(WalkthroughScreenshotTest, LodgeDoorStandsOpenOntoTheHall) {
    const Picture& p = Get(kDoorOpen);
    if (p.image.empty()) return;
    // Where the shut leaf was, the dark hall; beside it, the leaf's brass swung inward.
    const Vec3 shut = p.points.at("closed door"), open = p.points.at("open door");
    const Box where = Around(shut, 6);
    EXPECT_LT(MeanBrightness(p.image, where.x0, where.y0, where.x1, where.y1), 0.15f);
    const Color leaf = p.image.At(int(open.x), int(open.y));
    EXPECT_GT(leaf.r, leaf.b + 0.15f) << "brass: " << leaf.r << " " << leaf.g << " " << leaf.b;
}

TEST_F(WalkthroughScreenshotTest, CaughtTheScreenFadesToBlack) {
    const Picture& p = Get(kFade);
    if (p.image.empty()) return;
    EXPECT_LT(MeanBrightness(p.image, 0, 0, 1280, 720), 0.02f);
}

TEST_F(WalkthroughScreenshotTest, HoundInViewWithItsEyesAglow) {
    const Picture& p = Get(kChaser);
    if (p.image.empty()) return;
    ASSERT_TRUE(p.points.count("hound eye")) << "the hound is awake";
    const Vec3 eye = p.points.at("hound eye");
    EXPECT_GT(eye.z, 0.f);
    EXPECT_GT(eye.x, 0.f);
    EXPECT_LT(eye.x, 1280.f);
    EXPECT_GT(Count(p, Around(eye, 4), kLampYellow, 0.2f), 5) << "its glowing eye";
}

TEST_F(WalkthroughScreenshotTest, EndingSaysTheEndWithItsButton) {
    const Picture& p = Get(kEnding);
    if (p.image.empty()) return;
    ASSERT_TRUE(p.rects.count("Canvas/TheEnd"));
    EXPECT_EQ(p.texts.at("Canvas/TheEnd"), "The End");
    EXPECT_GT(Count(p, p.rects.at("Canvas/TheEnd"), Color{0.95f, 0.8f, 0.45f, 1}, 0.15f), 800)
        << "its words in gold";
    const Box& back = p.rects.at("Canvas/Back");
    EXPECT_GT(ShareOf(p.image, back.x0, back.y0, back.x1, back.y1, kOrange, 0.15f), 0.4f);
}

}  // namespace
}  // namespace waymark::test
