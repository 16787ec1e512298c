#pragma once
// Runs a real project from tests/data/scenes through GameSession, with the log captured.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "waymark/core/Log.h"
#include "waymark/core/Random.h"
#include "waymark/core/SceneObject.h"
#include "waymark/scenes/GameSession.h"

namespace waymark::test {

class SessionFixture : public ::testing::Test {
protected:
    /// Opens a project of tests/data/scenes and loads `startIndex`; fails the test on problems.
    void Open(const std::string& project = "game.json", int startIndex = 0) {
        session = std::make_unique<GameSession>();
        Random::Global().Seed(1);  // the session's own
        LevelReport report;
        ASSERT_TRUE(session->Open(WAYMARK_SOURCE_DIR "/tests/data/scenes/" + project, report))
            << ::testing::PrintToString(report.Lines());
        ASSERT_TRUE(session->Start(startIndex, report)) << ::testing::PrintToString(report.Lines());
    }
    World& world() { return session->world(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            session->Step(1.f / 60.f);
    }
    /// Names of the loaded scenes, in load order.
    std::vector<std::string> Loaded() const {
        std::vector<std::string> out;
        for (Scene* s : session->world().loadedScenes())
            out.push_back(s->name());
        return out;
    }
    std::string Active() { return world().activeScene() ? world().activeScene()->name() : ""; }
    std::vector<std::string> Infos() const { return log.Texts(LogLevel::Info); }
    std::vector<std::string> Errors() const { return log.Texts(LogLevel::Error); }

    MemoryLogSink log;
    std::unique_ptr<GameSession> session;
};

using Names = std::vector<std::string>;

}  // namespace waymark::test
