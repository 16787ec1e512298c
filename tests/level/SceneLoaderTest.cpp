/*
 * Loads level JSON written inline into a test world and checks the objects, fields and event lists
 * that come out of it. Cases that expect success stop at the first reported problem, then look
 * objects up by path and read or raise their components. Raising a list is what proves its wiring:
 * TestTarget records the calls it receives, and the trace log names the same events by object
 * path. The later cases cover templates, instantiated copies, levels refused as a whole and the
 * limit on nesting.
 */
#include <gtest/gtest.h>

#include "level/LevelTestTypes.h"
#include "support/LevelSnippet.h"
#include "support/WorldFixture.h"
#include "waymark/level/LevelAssets.h"

namespace waymark::test {
namespace {

class SceneLoaderTest : public WorldFixture {
protected:
    // Returns the problems found, one string each; an empty vector means the level was loaded.
    // Tests check it before they touch an object.
    std::vector<std::string> Load(std::string_view json) { return LoadLevelSnippet(*world, json); }
    // EXPECT is used here because ASSERT ends with a plain return, which a function returning a
    // reference cannot contain. The path is streamed so that a failure tells which lookup missed.
    template <class T>
    T& Get(std::string_view path) {
        SceneObject* o = world->FindObject(path);
        EXPECT_NE(o, nullptr) << path;
        // The conditional keeps a missing object from being dereferenced, so the component check
        // below is still reported with its path.
        T* t = o ? o->GetComponent<T>() : nullptr;
        EXPECT_NE(t, nullptr) << path;
        return *t;
    }
};

TEST_F(SceneLoaderTest, LoadsObjectsTransformsAndEveryFieldKind) {
    // Must be set before Load, since the level refers to the layer by name. Index 8 is what
    // "Ground" has to become, both as a layer and as a bit in a mask.
    world->settings().layerNames[8] = "Ground";
    // References are written in several forms on purpose: a path such as "Root/Child", or an id
    // such as {"id": "root"}. "speed" is a whole number given to a float field, and "mask" mixes a
    // layer name with a layer number.
    auto errors = Load(R"({
      // comments are allowed
      "objects": [
        {"name": "Root", "id": "root", "tag": "Player", "layer": "Ground",
         "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "components": [{"type": "TestTarget"}]},
        {"name": "Child", "parent": {"id": "root"}, "active": false, "layer": 4},
        {"name": "Kinds", "components": [{
          "type": "TestKinds", "flag": true, "count": -4, "speed": 2, "label": "hi",
          "size": [1, 2], "offset": [3, 4, 5], "turn": [0, 0, 90], "tint": "#FF000080",
          "mode": "Fast", "mask": ["Ground", 0], "numbers": [1, 2, 3],
          "cases": [{"number": 5, "OnCase": [{"target": "Root", "component": "TestTarget", "operation": "_Ping"}]}],
          "target": "Root/Child", "targetComponent": {"id": "root"}, "data": "level/seven.testdata.json",
          "OnFire": [
            {"target": "Root", "component": "TestTarget", "operation": "_Load", "argument": "Menu"},
            {"target": "Root", "component": "TestTarget", "operation": "_Load", "argument": 4},
            {"target": "Root", "component": "TestTarget", "operation": "_Scale", "argument": 2},
            {"target": "Root", "component": "TestTarget", "operation": "_Flag", "argument": false},
            {"target": "Root", "component": "TestTarget", "operation": "_Pick", "argument": "Root/Child"},
            {"target": "Root", "component": "TestTarget", "operation": "_Ping"}
          ]}]}
      ]})");
    // The text after the assertion is evaluated only on failure, so front() is not called on an
    // empty list.
    ASSERT_TRUE(errors.empty()) << errors.front();
    SceneObject* root = world->FindObject("Root");
    // Child gave its parent by id, yet it is found by the path built from the names.
    SceneObject* child = world->FindObject("Root/Child");
    ASSERT_TRUE(root && child);
    EXPECT_EQ(root->tag(), "Player");
    EXPECT_EQ(root->layer(), 8);
    EXPECT_EQ(child->layer(), 4);
    EXPECT_TRUE(math::Approx(root->transform().position(), Vec3(1, 2, 3)));
    EXPECT_TRUE(math::Approx(root->transform().localScale(), Vec3(2, 2, 2)));
    EXPECT_TRUE(math::Approx(root->transform().rotation(), math::Euler(0, 90, 0)));
    EXPECT_FALSE(child->activeSelf());

    auto& k = Get<TestKinds>("Kinds");
    EXPECT_TRUE(k.flag);
    EXPECT_EQ(k.count, -4);
    EXPECT_FLOAT_EQ(k.speed, 2.f);
    EXPECT_EQ(k.label, "hi");
    EXPECT_EQ(k.size, Vec2(1, 2));
    EXPECT_EQ(k.offset, Vec3(3, 4, 5));
    EXPECT_TRUE(math::Approx(k.turn, math::Euler(0, 0, 90)));
    EXPECT_FLOAT_EQ(k.tint.r, 1.f);
    EXPECT_FLOAT_EQ(k.tint.g, 0.f);
    // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(k.tint.a, 128.f / 255.f, 1e-6);
    EXPECT_EQ(k.mode, TestMode::Fast);
    // "Ground" is layer 8 and gives 1 << 8 = 256, the plain 0 gives bit 0 = 1, so the mask is 257.
    EXPECT_EQ(k.mask.bits, (1u << 8) | 1u);
    EXPECT_EQ(k.numbers, (std::vector<int32_t>{1, 2, 3}));
    ASSERT_EQ(k.cases.size(), 1u);
    EXPECT_EQ(k.cases[0].number, 5);
    EXPECT_EQ(k.target.Get(), child);
    // The id names an object, but the field holds a component, so the reference ends at the
    // TestTarget on that object.
    EXPECT_EQ(k.targetComponent.Get(), root->GetComponent<TestTarget>());
    ASSERT_NE(k.data, nullptr);
    EXPECT_EQ(k.data->value, 7);
    // The asset's name is its file name without the folder and the whole ".testdata.json" ending.
    EXPECT_EQ(k.data->name(), "seven");
    EXPECT_TRUE(k.awakeSawTarget) << "references are resolved before the first awake";
    // The level text has no "secret" key, so this value does not come from a field of the entry.
    EXPECT_EQ(k.secret, 7);

    k.OnFire.Raise();
    k.cases[0].OnCase.Raise();
    // Calls arrive in list order. The two _Load entries differ only in the kind of argument, and
    // text and number are recorded differently. The first "ping" is the sixth entry of OnFire, the
    // second comes from OnCase, raised after it.
    EXPECT_EQ(Get<TestTarget>("Root").calls,
              (std::vector<std::string>{"load:Menu", "load#4", "scale:2.000000", "flag:off",
                                        "pick:Child", "ping", "ping"}));
    EXPECT_EQ(k.OnFire.name(), "Kinds.TestKinds.OnFire");
}

TEST_F(SceneLoaderTest, DefaultsComeFromTheComponentAndParentsMayFollowChildren) {
    // Hand comes first and names a parent path whose two objects are listed only after it, so
    // parents cannot be resolved in a single pass from top to bottom.
    auto errors = Load(R"({"objects": [
        {"name": "Hand", "parent": "Body/Arm", "components": [{"type": "TestKinds", "enabled": false}]},
        {"name": "Arm", "parent": "Body"},
        {"name": "Body"}]})");
    ASSERT_TRUE(errors.empty()) << errors.front();
    auto& k = Get<TestKinds>("Body/Arm/Hand");
    // Neither count nor label is in the level text, so both keep the values the component starts
    // with.
    EXPECT_EQ(k.count, 3);
    EXPECT_EQ(k.label, "none");
    EXPECT_FALSE(k.enabled());
}

TEST_F(SceneLoaderTest, TemplatesSpawnCopiesWithTheirOwnReferences) {
    auto errors = Load(R"({"objects": [{"name": "Spawner",
        "components": [{"type": "TestKinds", "spawn": "level/crate.template.json"}]}]})");
    ASSERT_TRUE(errors.empty()) << errors.front();
    auto& k = Get<TestKinds>("Spawner");
    ASSERT_NE(k.spawn, nullptr);
    SceneObject& a = k.spawn->Spawn(*world, Vec3(5, 0, 0), math::Identity());
    // The second copy exists only to show, further down, that raising a list in the first does not
    // reach it.
    SceneObject& b = k.spawn->Spawn(*world);
    EXPECT_EQ(a.name(), "Crate(Clone)");
    EXPECT_EQ(a.tag(), "Tool");
    EXPECT_TRUE(math::Approx(a.transform().position(), Vec3(5, 0, 0)));
    // Tests for the child first, so that a missing Lid fails the assertion below instead of being
    // dereferenced.
    auto* lid = a.transform().Find("Lid")
                    ? a.transform().Find("Lid")->object().GetComponent<TestKinds>()
                    : nullptr;
    ASSERT_NE(lid, nullptr);
    EXPECT_EQ(lid->target.Get(), &a) << "references inside a template point into the copy";
    // The list belongs to the lid of copy a, so a's root gets one ping and b's record stays empty.
    lid->OnFire.Raise();
    EXPECT_EQ(a.GetComponent<TestTarget>()->calls, std::vector<std::string>{"ping"});
    EXPECT_TRUE(b.GetComponent<TestTarget>()->calls.empty());
}

// Two objects of one name are told apart by their paths, and a copy's lists are the copy's.
TEST_F(SceneLoaderTest, TracesNameObjectsByTheirPathAndACopyByItsOwnName) {
    auto errors = Load(R"({"objects": [
        {"name": "Hall"}, {"name": "Yard"},
        {"name": "Sens", "parent": "Hall", "components": [{"type": "TestKinds", "OnFire": [
          {"target": "Hall/Sens", "component": "TestTarget", "operation": "_Ping"}]},
          {"type": "TestTarget"}]},
        {"name": "Sens", "parent": "Yard", "components": [{"type": "TestKinds", "OnFire": [
          {"target": "Yard/Sens", "component": "TestTarget", "operation": "_Ping"}]},
          {"type": "TestTarget"}]},
        {"name": "Ball", "components": [{"type": "TestKinds", "OnFire": [
          {"target": "Ball", "component": "TestTarget", "operation": "_Ping"}]},
          {"type": "TestTarget"}]},
        {"name": "Spawner", "components": [
          {"type": "TestKinds", "spawn": "level/crate.template.json"}]}]})");
    ASSERT_TRUE(errors.empty()) << errors.front();
    SceneObject& ball = *world->FindObject("Ball");
    // Both copies are made before tracing is switched on, which keeps the expected log down to the
    // raises below.
    SceneObject& copy = world->Instantiate(ball);
    SceneObject& crate = Get<TestKinds>("Spawner").spawn->Spawn(*world);
    Log::SetTraceEnabled(true);
    for (const char* path : {"Hall/Sens", "Yard/Sens"})
        Get<TestKinds>(path).OnFire.Raise();
    copy.GetComponent<TestKinds>()->OnFire.Raise();
    crate.transform().Find("Lid")->object().GetComponent<TestKinds>()->OnFire.Raise();
    Log::SetTraceEnabled(false);
    // Each raise gives two lines, the list and then the call it makes. The two Sens objects differ
    // only in the parent part of the path. The crate's list sits on the lid but calls the copy's
    // root, so its second line has no "/Lid".
    EXPECT_EQ(
        log.Texts(LogLevel::Trace),
        (std::vector<std::string>{
            "raise Hall/Sens.TestKinds.OnFire", "call Hall/Sens.TestTarget._Ping",
            "raise Yard/Sens.TestKinds.OnFire", "call Yard/Sens.TestTarget._Ping",
            "raise Ball(Clone).TestKinds.OnFire", "call Ball(Clone).TestTarget._Ping",
            "raise Crate(Clone)/Lid.TestKinds.OnFire", "call Crate(Clone).TestTarget._Ping"}));
}

TEST_F(SceneLoaderTest, EntriesSetFieldsAreTracedAndCopiedWithTheirObject) {
    auto errors = Load(R"({"objects": [
        {"name": "A", "components": [{"type": "TestKinds", "OnFire": [
          {"target": "A", "component": "TestKinds", "set": "flag", "value": true},
          {"target": "A", "component": "TestKinds", "set": "count", "value": 4.0},
          {"target": "A", "component": "TestKinds", "set": "speed", "value": 2},
          {"target": "A", "component": "TestKinds", "set": "label", "value": "go"},
          {"target": "A", "component": "TestKinds", "set": "mode", "value": "Fast"},
          {"target": "A", "component": "TestKinds", "set": "target", "value": "A"},
          {"target": "A", "component": "TestTarget", "operation": "_Ping"}]},
          {"type": "TestTarget"}]}]})");
    ASSERT_TRUE(errors.empty()) << errors.front();
    SceneObject& a = *world->FindObject("A");
    auto& k = Get<TestKinds>("A");
    // A copy's entries set the copy's own field, to the copy.
    SceneObject& copy = world->Instantiate(a);
    // The copy is taken before the original's list runs, so its fields still hold what was loaded.
    auto& ck = *copy.GetComponent<TestKinds>();

    Log::SetTraceEnabled(true);
    k.OnFire.Raise();
    Log::SetTraceEnabled(false);
    EXPECT_TRUE(k.flag);
    // The level says 4.0: a number with a zero fraction is accepted for an integer field.
    EXPECT_EQ(k.count, 4);
    EXPECT_EQ(k.speed, 2.f);
    EXPECT_EQ(k.label, "go");
    EXPECT_EQ(k.mode, TestMode::Fast);
    EXPECT_EQ(k.target.Get(), &a);
    // The list has seven entries; six set a field and the last one calls an operation.
    EXPECT_EQ(k.fieldSets, 6) << "the component learns of each set, to act on it";
    // Values are traced by kind: text in quotes, the enum as its number, an object by its name.
    // The entries run in list order, so the call comes last.
    EXPECT_EQ(log.Texts(LogLevel::Trace),
              (std::vector<std::string>{"raise A.TestKinds.OnFire", "set A.TestKinds.flag true",
                                        "set A.TestKinds.count 4", "set A.TestKinds.speed 2",
                                        "set A.TestKinds.label \"go\"",
                                        "set A.TestKinds.mode 2", "set A.TestKinds.target A",
                                        "call A.TestTarget._Ping"}));
    EXPECT_FALSE(ck.flag) << "the original's list leaves the copy alone";

    ck.OnFire.Raise();
    EXPECT_TRUE(ck.flag);
    // The entry was written with the value "A"; in the copy it must yield the copy, not the
    // original.
    EXPECT_EQ(ck.target.Get(), &copy);
    EXPECT_EQ(copy.GetComponent<TestTarget>()->calls, std::vector<std::string>{"ping"});
}

TEST_F(SceneLoaderTest, AProblemAnywhereLeavesNothingCreated) {
    // A is valid and B is not. An unchanged count shows that A was not created either, so problems
    // must be found before anything is added to the world.
    const size_t before = world->objects().size();
    auto errors = Load(R"({"objects": [
        {"name": "A", "components": [{"type": "TestTarget"}]},
        {"name": "B", "components": [{"type": "TestKinds", "count": "three"}]}]})");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(world->objects().size(), before);
}

}  // namespace
}  // namespace waymark::test

namespace waymark::test {
namespace {

// A chain of `depth` objects, each the parent of the next, given by id (deepest first in the
// file, so that every parent follows its child).
std::string Chain(int depth) {
    std::string objects;
    // Chain(2) gives N1 with parent id 0, then N0 with no parent. Index i is also the object's
    // depth below the root.
    for (int i = depth - 1; i >= 0; --i) {
        if (!objects.empty()) objects += ",";
        objects += Concat(R"({"name": "N)", i, R"(", "id": )", i,
                          i > 0 ? Concat(R"(, "parent": {"id": )", i - 1, "}") : "", "}");
    }
    return Concat(R"({"objects": [)", objects, "]}");
}

TEST_F(SceneLoaderTest, NestingIsBoundedAndDeepChainsPlanQuickly) {
    // In Chain(257) the deepest object has index 256 and just fits; Chain(258) goes one level
    // further and is refused.
    EXPECT_TRUE(CheckLevelSnippet(*world, Chain(257)).empty()) << "256 levels below a root";
    auto errors = CheckLevelSnippet(*world, Chain(258));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/parent: objects may nest at most 256 levels deep"),
              std::string::npos)
        << errors[0];
    // A hostile chain is refused in about linear time, not objects times depth.
    errors = CheckLevelSnippet(*world, Chain(50000));
    // Of the 50000 objects, 49743 lie below the limit, yet the chain is reported once rather than
    // once for each of them.
    ASSERT_EQ(errors.size(), 1u);
}

}  // namespace
}  // namespace waymark::test
