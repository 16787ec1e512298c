/*
 * Covers screenshots from option text to files on disk: parsing a frame and file name, then
 * capturing at the right frame of a running world. The schedule does not count frames itself; the
 * caller steps the world and then passes the frame number, starting at 1. Failures are appended to
 * a list the caller keeps, and requests beyond the last frame can be asked for afterwards.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "sdl_gl/ScreenshotSchedule.h"
#include "support/WorldFixture.h"
#include "waymark/render/Camera.h"
#include "waymark/render/RenderSystem.h"
#include "waymark/render/Texture.h"

namespace waymark::test {
namespace {

TEST(ScreenshotRequestTest, ParsesFrameAndPngFile) {
    ScreenshotRequest r;
    std::string error;
    // The extension matches in either case, and the file name keeps its spelling.
    ASSERT_TRUE(ParseScreenshotRequest("12:out/shot.PNG", r, &error)) << error;
    EXPECT_EQ(r.frame, 12u);
    EXPECT_EQ(r.file, "out/shot.PNG");
    ASSERT_TRUE(ParseScreenshotRequest("3:C:/shots/a.png", r, &error))
        << "only the first colon splits";
    EXPECT_EQ(r.file, "C:/shots/a.png");

    // Each text breaks one rule. "0:a.png" is a whole number but frames start at 1, and "5:.png"
    // has an extension with no name before it.
    const struct {
        const char* text;
        const char* fragment;
    } bad[] = {
        {"12", "expected FRAME:FILE.png"},
        {":a.png", "whole number"},
        {"x:a.png", "whole number"},
        {"-1:a.png", "whole number"},
        {"1.5:a.png", "whole number"},
        {"0:a.png", "count from 1"},
        {"5:a.jpg", ".png"},
        {"5:.png", ".png"},
    };
    for (const auto& b : bad) {
        EXPECT_FALSE(ParseScreenshotRequest(b.text, r, &error)) << b.text;
        EXPECT_NE(error.find(b.fragment), std::string::npos) << error;
        EXPECT_NE(error.find(b.text), std::string::npos)
            << "names the option it rejects: " << error;
    }
}

class ScreenshotScheduleTest : public WorldFixture {
protected:
    ScreenshotScheduleTest() {
        // One folder per test and process: test programs run side by side.
        dir =
            std::filesystem::temp_directory_path() /
            Concat("waymark_screenshot_",
                   ::testing::UnitTest::GetInstance()->current_test_info()->name(), "_", getpid());
        std::filesystem::create_directories(dir);
        // Captured images take this size, which the tests read back as 64 by 32.
        world->EnsureSystem<RenderSystem>().SetScreenSize(64, 32);
    }
    // A failed ASSERT only returns from the test body, so the folder is removed even then.
    ~ScreenshotScheduleTest() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(ScreenshotScheduleTest, CapturesEachRequestAfterItsFrame) {
    SceneObject& c = Create("Cam");
    c.SetTag("MainCamera");
    // Nothing is drawn in this world, so a pixel anywhere in the image shows the plain background.
    c.AddComponent<Camera>().backgroundColor = Color{1.f, 0.f, 0.f, 1.f};
    ScreenshotSchedule schedule;
    // Two requests share frame 2 and both must be written. The third names a folder that does not
    // exist, and the fourth a frame that is never reached.
    schedule.Add({2, (dir / "a.png").string()});
    schedule.Add({2, (dir / "b.png").string()});
    schedule.Add({3, (dir / "missing-dir/c.png").string()});
    schedule.Add({9, (dir / "late.png").string()});
    EXPECT_EQ(schedule.lastFrame(), 9u);

    std::vector<std::string> errors;
    Step();
    // A frame with nothing due counts as success.
    EXPECT_TRUE(schedule.AfterFrame(*world, 1, errors));
    EXPECT_FALSE(std::filesystem::exists(dir / "a.png"));
    Step();
    EXPECT_TRUE(schedule.AfterFrame(*world, 2, errors));
    Image image;
    std::string error;
    ASSERT_TRUE(LoadImageFile(dir / "b.png", image, &error)) << error;
    EXPECT_EQ(image.width, 64);
    EXPECT_EQ(image.height, 32);
    EXPECT_EQ(image.At(10, 10), (Color{1.f, 0.f, 0.f, 1.f})) << "the camera's background";
    EXPECT_TRUE(std::filesystem::exists(dir / "a.png"));

    Step();
    // The missing folder is not created for the caller: the shot fails, and its message names the
    // file and the frame.
    EXPECT_FALSE(schedule.AfterFrame(*world, 3, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("c.png at frame 3"), std::string::npos) << errors[0];

    // With frame 3 as the last one run, only the request for frame 9 is left. The failed shot at
    // frame 3 was attempted, so it is not listed as missed.
    const auto missed = schedule.Missed(3);
    ASSERT_EQ(missed.size(), 1u);
    EXPECT_EQ(missed[0].frame, 9u);
}

TEST_F(ScreenshotScheduleTest, WithoutAMainCameraTheShotFailsAndNothingIsWritten) {
    ScreenshotSchedule schedule;
    schedule.Add({1, (dir / "a.png").string()});
    std::vector<std::string> errors;
    Step();
    // The fixture adds no camera, so the request comes due with no view to draw from.
    EXPECT_FALSE(schedule.AfterFrame(*world, 1, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no main camera"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "a.png"));
}

}  // namespace
}  // namespace waymark::test
