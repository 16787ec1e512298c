/*
 * Short JSON levels are loaded into a world and the resulting components, or the reported errors,
 * are compared with the text. The fixture sets the asset root first, so the material paths inside
 * the snippets resolve under tests/render/data. One test follows good values into live objects;
 * the other expects bad ones to come back as messages that point to their place in the level.
 */
#include <gtest/gtest.h>

#include "support/LevelSnippet.h"
#include "support/WorldFixture.h"
#include "waymark/render/Camera.h"
#include "waymark/render/Material.h"
#include "waymark/render/Renderer.h"
#include "waymark/render/Texture.h"

namespace waymark::test {
namespace {

// Cameras, renderers and materials as a level file gives them.
class RenderLevelDataTest : public WorldFixture {
protected:
    RenderLevelDataTest() {
        world->AddSystem<LevelAssets>().SetRoot(WAYMARK_SOURCE_DIR "/tests/render/data",
                                                &world->settings());
    }
};

TEST_F(RenderLevelDataTest, LoadsCameraRendererAndMaterialFromLevelData) {
    const auto errors = LoadLevelSnippet(*world, R"({"objects": [
        {"name": "Eye", "tag": "MainCamera", "position": [0, 1, -5], "components": [
            {"type": "Camera", "fieldOfView": 40, "farClipPlane": 50, "backgroundColor": "#102030"}]},
        {"name": "Ball", "position": [0, 1, 0], "components": [
            {"type": "Renderer", "mesh": "Sphere", "material": "materials/Ball.material.json"}]},
        {"name": "Ramp", "components": [
            {"type": "Renderer", "mesh": "Triangles", "vertices": [[0, 0, 0], [0, 1, 1], [1, 0, 0]],
             "triangles": [0, 1, 2], "lightmapIndex": 2}]}
    ]})");
    // front() is evaluated only when the assertion fails, so it is not called on an empty list.
    ASSERT_TRUE(errors.empty()) << errors.front();
    Camera* cam = Camera::main(*world);
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40.f);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 50.f);
    // The colour is written as hex pairs for red, green and blue: "#102030" has 0x20 = 32 for
    // green, about 0.125.
    EXPECT_NEAR(cam->backgroundColor.g, 0x20 / 255.f, 1e-6f);

    Renderer* ball = world->FindObject("Ball")->GetComponent<Renderer>();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->mesh, MeshKind::Sphere);
    ASSERT_NE(ball->material(), nullptr);
    EXPECT_EQ(ball->material()->name(), "Ball (Instance)");
    // This green and the texture width below do not appear in the snippet; they come by way of
    // Ball.material.json, so that file and these numbers must change together.
    EXPECT_NEAR(ball->material()->color.g, 0.2f, 1e-6f);
    ASSERT_NE(ball->material()->texture, nullptr);
    EXPECT_EQ(ball->material()->texture->width(), 4);

    Renderer* ramp = world->FindObject("Ramp")->GetComponent<Renderer>();
    // The index is kept as given, although this test sets no lightmaps.
    EXPECT_EQ(ramp->lightmapIndex, 2);
    ASSERT_NE(ramp->GetMesh(), nullptr);
    EXPECT_EQ(ramp->GetMesh()->indices.size(), 3u);
    Step();
    EXPECT_TRUE(ball->isVisible());
}

TEST_F(RenderLevelDataTest, BadValuesAreReportedAtLoadTime) {
    auto errors = CheckLevelSnippet(*world, R"({"objects": [{"name": "A", "components": [
        {"type": "Renderer", "mesh": "Cube"}]}]})");
    ASSERT_EQ(errors.size(), 1u);
    // The path counts from zero: first object, first component, then the field at fault.
    EXPECT_NE(errors[0].find("/objects/0/components/0/mesh"), std::string::npos) << errors[0];

    errors = CheckLevelSnippet(*world, R"({"objects": [{"name": "A", "components": [
        {"type": "Renderer", "material": "materials/Broken.material.json"}]}]})");
    ASSERT_FALSE(errors.empty());
    const std::string all = [&] {
        std::string s;
        for (const auto& e : errors)
            s += e + "\n";
        return s;
    }();
    // Both problems must come out of one check, so reading a material may not stop at its first
    // bad value. The messages are joined because their order and number are left open.
    EXPECT_NE(all.find("/color"), std::string::npos) << all;
    EXPECT_NE(all.find("missing.png"), std::string::npos) << all;
}

}  // namespace
}  // namespace waymark::test
