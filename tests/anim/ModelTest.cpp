/*
 * Tests glTF models and their animation in a world, from good demo files to damaged ones. The
 * fixture tests load a small level, step the world so that clips and joint matrices advance, then
 * compare node positions and renderer matrices with values worked out by hand. The broken-file
 * tests build tiny glTF files with TriangleBuffer, B64 and TriangleGltf, write them to a temporary
 * project folder and expect errors, or pass damaged bytes straight to ReadModel. The last test
 * spawns models through a template and copies one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "AnimFixture.h"
#include "waymark/anim/ClipPlayer.h"
#include "waymark/anim/ModelAsset.h"
#include "waymark/level/Template.h"
#include "waymark/render/Material.h"
#include "waymark/render/Mesh.h"
#include "waymark/render/Renderer.h"
#include "waymark/render/Texture.h"

namespace waymark {
namespace {

using test::ExpectNear;

class ModelTest : public test::AnimFixture {};

TEST_F(ModelTest, DemoModelsLoadWithTheirJointsClipsAndMaterials) {
    Load(R"({"objects": [
        {"name": "Npc", "components": [{"type": "Model", "model": "assets/models/Humanoid.glb"}]},
        {"name": "Door", "components": [{"type": "Model", "model": "assets/models/Door.glb"}]},
        {"name": "Crate", "components": [{"type": "Model", "model": "assets/models/Crate.glb"}]},
        {"name": "Tool", "components": [{"type": "Model", "model": "assets/models/Tool.glb"}]}]})");
    const ModelAsset& human = *ModelOf("Npc").model;
    ASSERT_EQ(human.skins.size(), 1u);
    EXPECT_EQ(human.skins[0].joints.size(), 20u);
    std::set<std::string> clips;
    for (const auto& c : human.clips)
        clips.insert(c->name());
    EXPECT_EQ(clips,
              (std::set<std::string>{"idle", "talk", "smile", "angry", "handsBehind", "point"}));
    for (const char* joint : {"Hips", "Head", "Hand.L", "Hand.R", "Foot.L", "Foot.R"})
        EXPECT_NE(ModelOf("Npc").FindNode(joint), nullptr) << joint;
    // Three materials, each a primitive of the skinned body, drawn with 20 joint matrices.
    SceneObject* body = ModelOf("Npc").FindNode("Body");
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->transform().childCount(), 3u);
    Renderer* r = body->transform().GetChild(0)->object().GetComponent<Renderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->GetMesh()->skinned());
    EXPECT_EQ(r->jointMatrices.size(), 20u);

    const ModelAsset& door = *ModelOf("Door").model;
    ASSERT_EQ(door.clips.size(), 1u);
    EXPECT_EQ(door.clips[0]->name(), "open");
    const ModelAsset& crate = *ModelOf("Crate").model;
    ASSERT_EQ(crate.materials.size(), 1u);
    ASSERT_NE(crate.materials[0]->texture, nullptr);
    EXPECT_EQ(crate.materials[0]->texture->width(), 256) << "the generated crate texture";
    EXPECT_EQ(ModelOf("Tool").model->materials.size(), 2u);
    EXPECT_TRUE(ModelOf("Tool").model->skins.empty());
}

// The humanoid's right arm hangs from UpperArm.R, 0.52 above the hand (0.27 + 0.25 in the file),
// at glTF (-0.22, 1.5, 0), which is (0.22, 1.5, 0) in the engine's mirrored axes. The "point"
// clip turns it by -80 degrees about X within 0.25 s and holds it there.
TEST_F(ModelTest, APosedSkinPutsTheJointWhereTheFileSays) {
    Load(R"({"objects": [{"name": "Npc", "components": [
        {"type": "Model", "model": "assets/models/Humanoid.glb"},
        {"type": "ClipPlayer", "playOnStart": "point"}]}]})");
    const Vec3 shoulder(0.22f, 1.5f, 0.f);
    ExpectNear(NodePosition("Npc", "UpperArm.R"), shoulder);
    ExpectNear(NodePosition("Npc", "Hand.R"), shoulder - Vec3(0.f, 0.52f, 0.f));
    Step(1, 0.25f);
    const float a = -80.f * math::kDegToRad;
    // Turning (0, -0.52, 0) about X gives y = -0.52 cos a and z = -0.52 sin a. With cos a = 0.174
    // and sin a = -0.985 the hand ends near (0.22, 1.41, 0.51), raised towards +Z.
    const Vec3 hand = shoulder + Vec3(0.f, -0.52f * std::cos(a), -0.52f * std::sin(a));
    ExpectNear(NodePosition("Npc", "Hand.R"), hand);

    // The skin matrix of the hand's joint takes the bind-pose hand to its posed place.
    const ModelAsset& m = *ModelOf("Npc").model;
    const int32_t handNode = m.FindNode("Hand.R");
    size_t slot = 0;
    // jointMatrices is indexed by position in the skin's joint list, not by node index, so the
    // node is translated to its slot first. The search ends only at a match, so the node must be a
    // joint of skin 0.
    while (m.skins[0].joints[slot] != handNode)
        ++slot;
    Renderer* r =
        ModelOf("Npc").FindNode("Body")->transform().GetChild(0)->object().GetComponent<Renderer>();
    // The matrix gives a point in the renderer's own space. The body is not moved or turned here,
    // so that point can be compared with the world position directly.
    const Vec4 posed = r->jointMatrices[slot] * Vec4(shoulder - Vec3(0.f, 0.52f, 0.f), 1.f);
    ExpectNear(Vec3(posed), hand);

    // Time scale 0 freezes the pose.
    world->time().timeScale = 0.f;
    const Vec3 head = NodePosition("Npc", "Head");
    // Rotation is kept as well as position, because a head turning in place would leave its
    // position unchanged.
    const Quat headTurn = ModelOf("Npc").FindNode("Head")->transform().rotation();
    Step(10);
    ExpectNear(NodePosition("Npc", "Head"), head);
    EXPECT_LT(math::Angle(headTurn, ModelOf("Npc").FindNode("Head")->transform().rotation()),
              1e-3f);
}

// The body's three primitives share its skin: each renderer's joint matrices take the bind-pose
// hand to where the hand is, seen from that renderer, also for one moved away from the others.
TEST_F(ModelTest, EveryPrimitiveOfASkinnedMeshGetsItsOwnJointMatrices) {
    Load(R"({"objects": [{"name": "Npc", "components": [
        {"type": "Model", "model": "assets/models/Humanoid.glb"},
        {"type": "ClipPlayer", "playOnStart": "point"}]}]})");
    const ModelAsset& m = *ModelOf("Npc").model;
    const int32_t handNode = m.FindNode("Hand.R");
    size_t slot = 0;
    while (m.skins[0].joints[slot] != handNode)
        ++slot;
    const Vec3 bindHand(0.22f, 0.98f, 0.f);
    Transform& body = ModelOf("Npc").FindNode("Body")->transform();
    ASSERT_EQ(body.childCount(), 3u);
    // The first pass checks the renderers where the model placed them, the second after primitive
    // 1 has moved 2 along Z. The hand stays near z = 0.51 in the world, so that renderer's matrix
    // must now give about -1.49, which its transform brings back to 0.51. The step follows the
    // move so that the matrices are computed for the new place.
    for (int moved = 0; moved < 2; ++moved) {
        if (moved) body.GetChild(1)->SetLocalPosition(Vec3(0.f, 0.f, 2.f));
        Step(1, 0.25f);
        const Vec3 hand = NodePosition("Npc", "Hand.R");
        for (size_t k = 0; k < 3; ++k) {
            const Transform& holder = *body.GetChild(k);
            const Renderer& r = *holder.object().GetComponent<Renderer>();
            const Vec4 posed = r.jointMatrices[slot] * Vec4(bindHand, 1.f);
            ExpectNear(holder.TransformPoint(Vec3(posed)), hand);
        }
    }
}

TEST_F(ModelTest, AClipAnOnStartListPlaysIsNotReplacedByPlayOnStart) {
    const std::string go = R"({"name": "Go", "components": [{"type": "OnStart", "customEvent": [
        {"target": "Npc", "component": "ClipPlayer", "operation": "Play", "argument": "point"}]}]})";
    const std::string npc = R"({"name": "Npc", "components": [
        {"type": "Model", "model": "assets/models/Humanoid.glb"},
        {"type": "ClipPlayer", "playOnStart": "idle"}]})";
    // Both orders are tried because the list's Play may reach the ClipPlayer before or after its
    // own start; either way the clip played explicitly must win over playOnStart.
    for (bool listFirst : {true, false}) {
        SCOPED_TRACE(listFirst ? "the list first" : "the character first");
        // A new world for each order keeps a second Npc from making the lookup by name ambiguous.
        // The asset root is set before Load, since the level names its model by a path relative to
        // it.
        world = std::make_unique<World>();
        world->AddSystem<LevelAssets>().SetRoot(WAYMARK_SOURCE_DIR "/demo", &world->settings());
        world->CreateScene("Test");
        Load(R"({"objects": [)" + (listFirst ? go + "," + npc : npc + "," + go) + "]}");
        Step();
        const ClipPlayer& player = *world->FindObject("Npc")->GetComponent<ClipPlayer>();
        EXPECT_TRUE(player.IsPlaying("point"));
        EXPECT_FALSE(player.IsPlaying("idle")) << "one state per layer";
    }
}

TEST_F(ModelTest, ClipStatesStopTheOthersOnTheirLayerAndKeepTheirSpeed) {
    // idle and talk share the default layer, while wave is alone on layer 1, so playing talk later
    // stops idle and leaves wave running. wave also shows that a state's name may differ from its
    // clip's.
    Load(R"({"objects": [{"name": "Npc", "components": [
        {"type": "Model", "model": "assets/models/Humanoid.glb"},
        {"type": "ClipPlayer", "states": [
            {"name": "idle"}, {"name": "talk", "speed": 2},
            {"name": "wave", "clip": "point", "layer": 1, "loop": false}]}]}]})");
    Step(1);
    auto& player = *world->FindObject("Npc")->GetComponent<ClipPlayer>();
    EXPECT_TRUE(player.Play("idle"));
    EXPECT_TRUE(player.Play("wave"));
    EXPECT_TRUE(player.Play("talk"));
    EXPECT_FALSE(player.IsPlaying("idle"));
    EXPECT_TRUE(player.IsPlaying("talk"));
    EXPECT_TRUE(player.IsPlaying("wave"));
    Step(5, 0.1f);
    // Five steps of 0.1 s are 0.5 s of world time. State time is scaled by speed, so talk at speed
    // 2 has reached 1.0 and wave at the default speed 0.5.
    EXPECT_NEAR(player.StateTime("talk"), 1.0f, 1e-4f);
    EXPECT_NEAR(player.StateTime("wave"), 0.5f, 1e-4f);
    EXPECT_TRUE(player.SetSpeed("talk", 0.5f));
    EXPECT_EQ(player.Speed("talk"), 0.5f);
    EXPECT_FALSE(player.Play("tlak"));
    ASSERT_FALSE(log.Texts(LogLevel::Warning).empty());
    EXPECT_NE(log.Texts(LogLevel::Warning).back().find("did you mean \"talk\""), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// Broken and hostile files

std::string B64(const std::string& bytes) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Each three bytes become a 24-bit number that is cut into four 6-bit indices. Writing i + 2 <
    // size avoids size - 2, which would wrap around for an empty or one-byte input. A 44-byte
    // buffer takes 14 passes, leaves 2 bytes and yields 56 + 4 = 60 characters.
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts keep a signed char from being sign-extended, which would set bits above its
        // own byte.
        const uint32_t v =
            uint8_t(bytes[i]) << 16 | uint8_t(bytes[i + 1]) << 8 | uint8_t(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6)
            out += k[(v >> s) & 63];
    }
    // One byte left fills two characters, the second padded with zero bits, and two '=' complete
    // the group. v >> 18 needs no mask, as v stays below 2^24.
    if (i + 1 == bytes.size()) {
        const uint32_t v = uint8_t(bytes[i]) << 16;
        out += {k[v >> 18], k[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == bytes.size()) {
        const uint32_t v = uint8_t(bytes[i]) << 16 | uint8_t(bytes[i + 1]) << 8;
        out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], '='};
    }
    return out;
}

// One triangle: three positions, then three 16-bit indices.
std::string TriangleBuffer(uint16_t lastIndex) {
    const float p[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // The fourth index is padding that the accessor's count of 3 leaves unread. It brings the
    // buffer to 36 + 8 = 44 bytes, the byteLength that TriangleGltf writes.
    const uint16_t idx[4] = {0, 1, lastIndex, 0};
    return std::string(reinterpret_cast<const char*>(p), sizeof p) +
           std::string(reinterpret_cast<const char*>(idx), sizeof idx);
}

// count is text so that a case can insert -3 or 300 as it stands. extra follows the last top-level
// member and moreViews the second buffer view, so each must begin with a comma when given; the
// first added view gets index 2. Nothing is escaped.
std::string TriangleGltf(const std::string& bufferUri, const std::string& count = "3",
                         const std::string& extra = "", const std::string& moreViews = "") {
    return R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 44, "uri": ")" + bufferUri +
           R"("}],
      "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 8})" +
           moreViews + R"(],
      "accessors": [{"bufferView": 0, "componentType": 5126, "count": )" +
           count +
           R"(, "type": "VEC3", "min": [0,0,0], "max": [1,1,0]},
                    {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}],
      "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
      "nodes": [{"mesh": 0}], "scenes": [{"nodes": [0]}], "scene": 0)" +
           extra + "}";
}

// A chain of `depth` nodes, each the child of the one before.
std::string DeepNodes(int depth) {
    std::string nodes;
    // With depth 3, node 0 lists child 1, node 1 lists child 2 and node 2 is empty. The indices
    // are valid and there is no cycle, so the nesting alone can be at fault.
    for (int i = 0; i < depth; ++i)
        nodes += (i ? "," : "") + (i + 1 < depth ? "{\"children\": [" + std::to_string(i + 1) + "]}"
                                                 : std::string("{}"));
    return R"({"asset": {"version": "2.0"}, "nodes": [)" + nodes +
           R"(], "scenes": [{"nodes": [0]}], "scene": 0})";
}

void Write(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    // Binary mode prevents newline translation, and the temporary stream closes at the end of the
    // statement, so the file is complete before it is loaded.
    std::ofstream(file, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(BrokenModelTest, EachGivesOneLevelErrorNamingTheFileAndCreatesNothing) {
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / "waymark-broken-models";
    // Creating the link below throws if one is left from an earlier run. remove_all deletes a link
    // without following it, which matters as this one points back to its own parent folder.
    std::filesystem::remove_all(dir);
    const auto root = dir / "project";
    const std::string ok = "data:application/octet-stream;base64," + B64(TriangleBuffer(2));
    const std::string glb = ReadAll(WAYMARK_SOURCE_DIR "/demo/assets/models/Humanoid.glb");
    ASSERT_GT(glb.size(), 1000u);
    // A PNG header that claims 5000 x 5000 pixels.
    std::string hugePng = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) +
                          std::string("\0\0\x13\x88\0\0\x13\x88\x08\x06\0\0\0", 13) +
                          std::string(4, '\0');
    // The outside files really exist, one level above the project root, where ../../ from models/
    // leads. A refusal must therefore come from the folder rule and not from a missing file.
    Write(dir / "outside.bin", TriangleBuffer(2));
    Write(root / "models/huge.png", hugePng);
    const std::string png = ReadAll(WAYMARK_SOURCE_DIR "/tests/data/anim/tiny.png");
    Write(dir / "outside.png", png);
    Write(root / "models/tiny.png", png);
    // models/linked/outside.png contains no .. but leaves the project once the link is resolved.
    // The writes above have already created models/, which the link needs.
    std::filesystem::create_directory_symlink(dir, root / "models/linked");
    auto withImage = [&](const std::string& uri) {
        return TriangleGltf(ok, "3", R"(, "images": [{"uri": ")" + uri + R"("}],
            "textures": [{"source": 0}],
            "materials": [{"pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}}])");
    };

    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
        const char* problem;
    };
    // Some of the numbers: 300 positions of 12 bytes need 3600 where the view has 36; index 7 is
    // used with three vertices; joint 5 with a single node; the added image view starts at 40 and
    // claims 100000 bytes of a 44-byte buffer.
    const Case cases[] = {
        {"missing buffer", "models/a.gltf", TriangleGltf("nothere.bin"), "nothere.bin"},
        {"index out of range", "models/b.gltf",
         TriangleGltf("data:application/octet-stream;base64," + B64(TriangleBuffer(7))),
         "index 7 out of range"},
        {"negative count", "models/c.gltf", TriangleGltf(ok, "-3"), ""},
        {"count past the buffer", "models/d.gltf", TriangleGltf(ok, "300"), "runs past"},
        {"truncated glb", "models/e.glb", glb.substr(0, glb.size() / 2), "truncated"},
        {"glb cut inside its header", "models/f.glb", glb.substr(0, 10), "header"},
        {"buffer outside the project", "models/g.gltf", TriangleGltf("../../outside.bin"),
         "outside"},
        {"child out of range", "models/h.gltf",
         TriangleGltf(ok, "3", R"(, "animations": [], "skins": [{"joints": [5]}])"),
         "joint node 5 out of range"},
        {"image too large", "models/i.gltf",
         TriangleGltf(ok, "3", R"(, "images": [{"uri": "huge.png"}])"), "too large"},
        {"not json", "models/j.gltf", "{ nope", ""},
        {"image view past its buffer", "models/k.gltf",
         TriangleGltf(ok, "3", R"(, "images": [{"bufferView": 2, "mimeType": "image/png"}])",
                      R"(, {"buffer": 0, "byteOffset": 40, "byteLength": 100000})"),
         "runs past its buffer"},
        {"nodes nested too deep", "models/l.gltf", DeepNodes(300), "deeper than 256"},
        {"texture image missing", "models/m.gltf", withImage("nothere.png"),
         "image 0: file \"nothere.png\" not found"},
        {"texture image by absolute path", "models/n.gltf",
         withImage((root / "models/tiny.png").string()), "is an absolute path"},
        {"texture image outside the project", "models/o.gltf", withImage("../../outside.png"),
         "image 0: \"../../outside.png\" lies outside the project folder"},
        {"texture image through a link out of the project", "models/p.gltf",
         withImage("linked/outside.png"),
         "image 0: \"linked/outside.png\" lies outside the project folder"},
    };
    for (const Case& c : cases) {
        Write(root / c.file, c.bytes);
        World world;
        world.AddSystem<LevelAssets>().SetRoot(root, &world.settings());
        auto errors = test::LoadLevelSnippet(
            world,
            std::string(
                R"({"objects": [{"name": "M", "components": [{"type": "Model", "model": ")") +
                c.file + R"("}]}]})");
        // Counts just the errors that begin with the file's path and a colon; rfind with position
        // 0 is a prefix test. Errors with another beginning do not fail the case.
        size_t aboutFile = 0;
        std::string line;
        for (const auto& e : errors)
            if (e.rfind(std::string(c.file) + ":", 0) == 0) {
                ++aboutFile;
                line = e;
            }
        EXPECT_EQ(aboutFile, 1u) << c.name << ": "
                                 << (errors.empty() ? "no error" : errors.front());
        EXPECT_NE(line.find(c.problem), std::string::npos) << c.name << ": " << line;
        EXPECT_TRUE(world.objects().empty()) << c.name;
    }
    // The same model with its image in place loads, with the picture.
    Write(root / "models/good.gltf", withImage("tiny.png"));
    // The counterpart of the image cases: the builder is the same and only the URI differs, so
    // their errors must be due to the URI.
    World world;
    world.AddSystem<LevelAssets>().SetRoot(root, &world.settings());
    auto errors = test::LoadLevelSnippet(
        world,
        R"({"objects": [{"name": "M", "components": [{"type": "Model", "model": "models/good.gltf"}]}]})");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST(BrokenModelTest, ReadModelRejectsEveryPrefixOfAGoodFile) {
    const std::string glb = ReadAll(WAYMARK_SOURCE_DIR "/demo/assets/models/Humanoid.glb");
    // Lengths run 0, 97, 194 and so on, below the full size. As 97 leaves 1 when divided by 4, the
    // cuts fall at each offset within the format's 4-byte alignment.
    for (size_t n = 0; n < glb.size(); n += 97) {
        std::vector<uint8_t> bytes(glb.begin(), glb.begin() + static_cast<std::ptrdiff_t>(n));
        const auto read = ReadModel(bytes, true, "/nonexistent/", "/nonexistent");
        EXPECT_FALSE(read) << n;
        EXPECT_EQ(read.value(), nullptr) << n;
        EXPECT_FALSE(read.message().empty()) << n;
    }
}

// Flipped bytes anywhere in a good file: each read either fails with a message or gives a model,
// and never reads out of bounds (the sanitizer build watches).
TEST(BrokenModelTest, ReadModelSurvivesFlippedBytes) {
    const std::string glb = ReadAll(WAYMARK_SOURCE_DIR "/demo/assets/models/Humanoid.glb");
    // The fixed seed damages the same bytes in each run, so a failing round can be repeated.
    // Unsigned overflow wraps, which gives the generator its modulus of 2^32.
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 400; ++round) {
        std::vector<uint8_t> bytes(glb.begin(), glb.end());
        for (int k = 0; k < 4; ++k) {
            const size_t at = next() % bytes.size();
            // Uses the top byte because the low bits of such a generator repeat after short
            // periods.
            bytes[at] = static_cast<uint8_t>(next() >> 24);
        }
        const auto read = ReadModel(bytes, true, "/nonexistent/", "/nonexistent");
        EXPECT_TRUE(read ? read.value() != nullptr : !read.message().empty()) << round;
    }
}

}  // namespace
}  // namespace waymark

namespace waymark {
namespace {

class ModelTemplateTest : public test::AnimFixture {};

TEST_F(ModelTemplateTest, ATemplatePlacesTheModelEachTimeItSpawnsAndClipFilesNameAClip) {
    auto& store = world->GetSystem<LevelAssets>()->store();
    LevelReport report;
    auto* t = dynamic_cast<Template*>(
        store.Load("template", "templates/Character.template.json", report, "", ""));
    ASSERT_NE(t, nullptr) << report.Lines().front();
    SceneObject& a = t->Spawn(*world, Vec3(0.f), math::Identity());
    SceneObject& b = t->Spawn(*world, Vec3(2.f, 0.f, 0.f), math::Identity());
    ASSERT_NE(a.GetComponent<Model>(), nullptr);
    SceneObject* headA = a.GetComponent<Model>()->FindNode("Head");
    SceneObject* headB = b.GetComponent<Model>()->FindNode("Head");
    ASSERT_NE(headA, nullptr);
    ASSERT_NE(headB, nullptr);
    // Each spawn must build its own nodes; with shared ones, posing one character would pose the
    // other.
    EXPECT_NE(headA, headB);
    EXPECT_NEAR(headB->transform().position().x - headA->transform().position().x, 2.f, 1e-4f);
    // A copy of a placed model finds the nodes it was copied with instead of making more.
    SceneObject& c = world->Instantiate(a);
    // A second set of nodes under the copy would show up as a larger child count.
    EXPECT_EQ(c.transform().childCount(), a.transform().childCount());

    auto* clip = dynamic_cast<AnimationClip*>(
        store.Load("animation clip", "assets/anim/point.clip.json", report, "", ""));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "point");
    EXPECT_NEAR(clip->duration, 1.f, 1e-5f);
}

}  // namespace
}  // namespace waymark
