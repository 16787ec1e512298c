#pragma once
// Test-only components and assets with a field of every kind, shared by the level tests.

#include <string>
#include <vector>

#include "waymark/core/Component.h"
#include "waymark/events/EventList.h"
#include "waymark/level/Template.h"

namespace waymark::test {

enum class TestMode : int32_t { Off = 0, Slow = 1, Fast = 2 };
WAYMARK_ENUM_NAMES(TestMode, {"Off", 0}, {"Slow", 1}, {"Fast", 2})

/// A designer data asset for tests ("*.testdata.json" with {"value": n}).
class TestData : public Asset {
public:
    static constexpr const char* kAssetKind = "testdata";
    int value = 0;
};

struct TestCase {
    int32_t number = 0;
    EventList OnCase;
};

class TestTarget : public Component {
public:
    void _Ping() { calls.push_back("ping"); }
    void _Load(std::string s) { calls.push_back("load:" + s); }
    void _Load(int32_t i) { calls.push_back("load#" + std::to_string(i)); }
    void _Scale(float f) { calls.push_back("scale:" + std::to_string(f)); }
    void _Flag(bool b) { calls.push_back(b ? "flag:on" : "flag:off"); }
    void _Pick(SceneObject* o) { calls.push_back("pick:" + (o ? o->name() : std::string("none"))); }
    std::vector<std::string> calls;
};

class TestKinds : public Component {
public:
    void Awake() override {
        awakeSawTarget = target.Get() != nullptr && targetComponent.Get() != nullptr;
    }

    bool flag = false;
    int32_t count = 3;
    float speed = 1.5f;
    std::string label = "none";
    Vec2 size{0.f};
    Vec3 offset{0.f};
    Quat turn{1.f, 0.f, 0.f, 0.f};
    Color tint;
    TestMode mode = TestMode::Off;
    LayerMask mask;
    std::vector<int32_t> numbers;
    std::vector<TestCase> cases;
    Ref<SceneObject> target;
    Ref<TestTarget> targetComponent;
    TestData* data = nullptr;
    Template* spawn = nullptr;
    EventList OnFire;
    int32_t secret = 7;  // run-time state
    bool awakeSawTarget = false;
    /// Fields set by event lists, counted.
    void OnFieldSet() { ++fieldSets; }
    int fieldSets = 0;
};

/// Fields with ranges: what lint and the loader refuse beyond the kind.
class TestRanged : public Component {
public:
    Vec3 size{1.f};
    float volume = 1.f;
    float length = 1.f;
    int32_t layer = 0;
    std::string name = "x";
    std::vector<float> steps{1.f};
};

}  // namespace waymark::test
