/*
 * Exercises the path a material takes from shared asset to drawn copy, and the way materials and
 * textures pass through the type and asset registries. A renderer keeps a pointer to the asset
 * and, when asked for its material, hands out a copy of its own named after that asset. The
 * fixture builds fresh red and blue assets for each test, so edits made in one test cannot reach
 * another. The texture test works without a world and gives the registered loader a small context
 * that records its errors.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "support/WorldFixture.h"
#include "waymark/level/AssetKinds.h"
#include "waymark/render/Material.h"
#include "waymark/render/Renderer.h"
#include "waymark/render/Texture.h"

namespace waymark::test {
namespace {

class MaterialTest : public WorldFixture {
protected:
    MaterialTest() {
        red.SetName("Red");
        red.color = Color{1.f, 0.f, 0.f, 1.f};
        blue.SetName("Blue");
        blue.color = Color{0.f, 0.f, 1.f, 1.f};
    }
    Material red, blue;
};

TEST_F(MaterialTest, EachRendererDrawsWithItsOwnNamedCopy) {
    Renderer& a = Create("A").AddComponent<Renderer>();
    Renderer& b = Create("B").AddComponent<Renderer>();
    EXPECT_EQ(a.material(), nullptr) << "no material set";
    // Writing the field directly skips SetMaterial, so the copy has to be made by the later
    // material() call. The null result a moment ago must not stick either.
    a.sharedMaterial = &red;  // as level data sets it
    b.sharedMaterial = &red;
    ASSERT_NE(a.material(), nullptr);
    EXPECT_EQ(a.material()->name(), "Red (Instance)");
    EXPECT_NE(a.material(), b.material());
    // Turns a's copy green; b's copy and the asset must both still read (1, 0, 0).
    a.material()->color = Color{0.f, 1.f, 0.f, 1.f};
    EXPECT_EQ(b.material()->color, red.color) << "changing one copy leaves the others alone";
    EXPECT_EQ(red.color, (Color{1.f, 0.f, 0.f, 1.f})) << "and the asset";

    // Replaces a copy that already exists: the green edit is dropped, and both name and colour now
    // come from blue.
    a.SetMaterial(&blue);
    EXPECT_EQ(a.sharedMaterial, &blue);
    EXPECT_EQ(a.material()->name(), "Blue (Instance)");
    EXPECT_EQ(a.material()->color, blue.color);
    a.SetMaterial(nullptr);
    EXPECT_EQ(a.material(), nullptr);
}

TEST_F(MaterialTest, SettingAnotherRenderersCopyKeepsItsAssetAlive) {
    SceneObject& source = Create("Source");
    Renderer& a = source.AddComponent<Renderer>();
    Renderer& b = Create("B").AddComponent<Renderer>();
    a.SetMaterial(&red);
    a.material()->color = Color{0.5f, 0.5f, 0.5f, 1.f};
    // The argument is a's copy, not an asset. b must trace it back to red for sharedMaterial yet
    // keep the edited grey, and the name gains no second "(Instance)".
    b.SetMaterial(a.material());
    EXPECT_EQ(b.sharedMaterial, &red) << "the asset, not a copy that dies with its renderer";
    EXPECT_EQ(b.material()->name(), "Red (Instance)");
    EXPECT_EQ(b.material()->color, (Color{0.5f, 0.5f, 0.5f, 1.f}));
    // Removes the renderer whose copy was passed in, then runs a frame, so b's later reads prove
    // that it does not depend on that copy.
    world->Destroy(source);
    Step();
    EXPECT_EQ(b.material()->name(), "Red (Instance)");
    b.SetMaterial(b.material());  // its own copy: must not read freed memory
    EXPECT_EQ(b.material()->name(), "Red (Instance)");
}

TEST_F(MaterialTest, CopiedObjectsGetTheirOwnCopy) {
    SceneObject& o = Create("Orig");
    o.AddComponent<Renderer>().SetMaterial(&red);
    SceneObject& copy = world->Instantiate(o);
    Renderer* r = copy.GetComponent<Renderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->sharedMaterial, &red);
    // Instantiate carries the asset pointer over unchanged but not the copy, so recolouring one
    // object leaves its duplicate alone.
    EXPECT_NE(r->material(), o.GetComponent<Renderer>()->material());
    EXPECT_EQ(r->material()->name(), "Red (Instance)");
}

// An operation that takes a material, as re-skinning components do.
class MaterialTaker : public Component {
public:
    void _Take(Material* m) { taken = m; }
    Material* taken = nullptr;
    Material* field = nullptr;
};
WAYMARK_COMPONENT(MaterialTaker, "TestMaterialTaker") {
    // These strings are the lookup keys used by FindField and FindOperation below, so they must
    // match exactly.
    type.Field<&MaterialTaker::field>("field");
    type.Operation<&MaterialTaker::_Take>("_Take");
}

TEST_F(MaterialTest, MaterialsWorkAsFieldsAndEventArguments) {
    const TypeInfo& t = TypeOf<MaterialTaker>();
    const OperationInfo* op = t.FindOperation("_Take");
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->arg, ArgKind::Material);
    EXPECT_STREQ(t.FindField("field")->type->assetKind, "material");
    MaterialTaker& c = Create("T").AddComponent<MaterialTaker>();
    // The argument carries its kind beside the pointer; the kind given here is the one op->arg was
    // just checked to expect.
    op->invoke(&c, Arg::AssetRef(ArgKind::Material, &red));
    EXPECT_EQ(c.taken, &red);
}

// A stand-in for the level loader's asset store.
class FakeContext : public AssetLoadContext {
public:
    const std::string& path() const override { return path_; }
    void Error(std::string pointer, std::string message) override {
        errors.push_back(pointer + ": " + message);
    }
    // Records the request first, so refused kinds are logged too. The texture returned belongs to
    // this context and must not outlive it.
    Asset* Load(std::string_view kind, std::string_view relativePath) override {
        loads.push_back(std::string(kind) + ":" + std::string(relativePath));
        return kind == "texture" ? &texture : nullptr;
    }
    std::filesystem::path Resolve(std::string_view p) override { return p; }

    std::string path_ = "materials/Ball.material.json";
    std::vector<std::string> errors, loads;
    Texture texture;
};

// Material files are read through the registry: tests/level/FileFormatTest.cpp.

TEST(TextureFileTest, PngRoundTripAndUnreadableFiles) {
    Image image;
    image.width = 2;
    image.height = 1;
    // Four bytes per pixel, left to right: red, then blue. At(1, 0) therefore reads bytes 4 to 7,
    // which are 0, 0, 255, 255.
    image.rgba = {255, 0, 0, 255, 0, 0, 255, 255};
    const auto file =
        std::filesystem::temp_directory_path() / Concat("waymark_texture_test_", getpid(), ".png");
    ASSERT_TRUE(WritePng(image, file).ok());
    Image back;
    ASSERT_TRUE(LoadImageFile(file, back).ok());
    EXPECT_EQ(back.rgba, image.rgba);
    EXPECT_EQ(back.At(1, 0), (Color{0.f, 0.f, 1.f, 1.f}));
    std::filesystem::remove(file);

    FakeContext ctx;
    const AssetKindInfo* kind = AssetKinds::Find("texture");
    ASSERT_NE(kind, nullptr);
    // The file exists but holds text, so this reaches the decoding failure rather than a missing
    // path.
    EXPECT_EQ(kind->loadFile(std::filesystem::path(WAYMARK_SOURCE_DIR) / "CMakeLists.txt", ctx),
              nullptr);
    ASSERT_EQ(ctx.errors.size(), 1u);
    EXPECT_NE(ctx.errors[0].find("cannot read image"), std::string::npos);
}

}  // namespace
}  // namespace waymark::test
