#pragma once
// A world stepped with a fixed frame time, with the log captured, for tests that drive the
// engine the way a level does.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "waymark/core/Component.h"
#include "waymark/core/Log.h"
#include "waymark/core/Random.h"
#include "waymark/core/World.h"

namespace waymark::test {

class WorldFixture : public ::testing::Test {
protected:
    WorldFixture() {
        world = std::make_unique<World>();
        Random::Global().Seed(1);  // the world's own
        scene = &world->CreateScene("Test");
    }
    ~WorldFixture() override { world.reset(); }

    /// Runs `frames` frames of `dt` seconds each.
    void Step(int frames = 1, float dt = kDt) {
        for (int i = 0; i < frames; ++i)
            world->Step(dt);
    }
    SceneObject& Create(std::string name, SceneObject* parent = nullptr) {
        return world->CreateObject(std::move(name), nullptr,
                                   parent ? &parent->transform() : nullptr);
    }
    std::vector<std::string> Infos() const { return log.Texts(LogLevel::Info); }
    std::vector<std::string> Errors() const { return log.Texts(LogLevel::Error); }

    static constexpr float kDt = 0.02f;
    MemoryLogSink log;
    std::unique_ptr<World> world;
    Scene* scene = nullptr;
};

}  // namespace waymark::test
