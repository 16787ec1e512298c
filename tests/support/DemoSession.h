#pragma once
// The bundled demo started the way `waymark run demo/game.json --scene NAME --input SCRIPT` starts
// it: the project opened, the input script (a file of demo/input) playing, the scene loaded.
//
//     GameSession session;
//     ASSERT_TRUE(StartDemo(session, "Walk", "walk.txt"));

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "waymark/app/InputScript.h"
#include "waymark/level/ProjectFile.h"
#include "waymark/scenes/GameSession.h"

namespace waymark::test {

/// Opens `project`, plays the input script at `script` (a path; none when empty) and loads the
/// scene at `buildIndex`, the way `waymark run PROJECT --build-index N --input SCRIPT` does.
inline ::testing::AssertionResult StartGame(GameSession& session, const std::string& project,
                                            int buildIndex, const std::string& script = {}) {
    LevelReport report;
    if (!session.Open(project, report))
        return ::testing::AssertionFailure() << report.Lines().front();
    if (!script.empty()) {
        InputScript input;
        std::vector<InputScriptError> errors;
        if (!input.Load(script, errors))
            return ::testing::AssertionFailure()
                   << (errors.empty() ? script : errors.front().ToString(script));
        session.world().AddSystem<InputScriptPlayer>().Play(std::move(input));
    }
    if (!session.Start(buildIndex, report))
        return ::testing::AssertionFailure() << report.Lines().front();
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult StartDemo(GameSession& session, const std::string& scene,
                                            const char* script = nullptr) {
    const std::string project = WAYMARK_SOURCE_DIR "/demo/game.json";
    LevelReport report;
    ProjectFile file;
    if (!LoadProjectFile(project, file, report))
        return ::testing::AssertionFailure() << report.Lines().front();
    const int index = file.IndexOf(scene);
    if (index < 0) return ::testing::AssertionFailure() << scene << " is not in the build order";
    return StartGame(session, project, index,
                     script ? std::string(WAYMARK_SOURCE_DIR "/demo/input/") + script : "");
}

}  // namespace waymark::test
