#pragma once
// A world whose level assets come from the demo folder, with the humanoid placed by level data.

#include <string>

#include "support/LevelSnippet.h"
#include "support/WorldFixture.h"
#include "waymark/anim/Model.h"
#include "waymark/level/LevelAssets.h"

namespace waymark::test {

class AnimFixture : public WorldFixture {
protected:
    AnimFixture() {
        world->AddSystem<LevelAssets>().SetRoot(WAYMARK_SOURCE_DIR "/demo", &world->settings());
    }

    /// Loads `json` (a scene file's objects) and fails the test on any problem.
    void Load(const std::string& json) {
        auto errors = LoadLevelSnippet(*world, json);
        ASSERT_TRUE(errors.empty()) << errors.front();
    }
    Model& ModelOf(const char* object) { return *world->FindObject(object)->GetComponent<Model>(); }
    Vec3 NodePosition(const char* object, const char* node) {
        SceneObject* n = ModelOf(object).FindNode(node);
        EXPECT_NE(n, nullptr) << node;
        return n ? n->transform().position() : Vec3(0.f);
    }
};

inline void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace waymark::test
