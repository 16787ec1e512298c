#pragma once
// The bundled demo started the way `waymark run demo/game.json --scene NAME --input SCRIPT` starts
// it: the project opened, the input script (a file of demo/input) playing, the scene loaded.
//
//     GameSession session;
//     ASSERT_TRUE(StartDemo(session, "Walk", "walk.txt"));

#include <gtest/gtest.h>

#include <string>
#include <string_view>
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

/// A scene of the demo by name, with a script of demo/input (none when null).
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

/// The same with the script given as text (the lines of an input script), from build index 0
/// unless a scene is named: the game as a player starts it.
inline ::testing::AssertionResult StartDemoWithScript(GameSession& session, std::string_view script,
                                                      const std::string& scene = "Init") {
    LevelReport report;
    if (!session.Open(WAYMARK_SOURCE_DIR "/demo/game.json", report))
        return ::testing::AssertionFailure() << report.Lines().front();
    InputScript input;
    std::vector<InputScriptError> errors;
    if (!input.Parse(script, errors))
        return ::testing::AssertionFailure() << errors.front().ToString("script");
    session.world().AddSystem<InputScriptPlayer>().Play(std::move(input));
    const int index = session.project().IndexOf(scene);
    if (index < 0) return ::testing::AssertionFailure() << scene << " is not in the build order";
    if (!session.Start(index, report))
        return ::testing::AssertionFailure() << report.Lines().front();
    return ::testing::AssertionSuccess();
}

}  // namespace waymark::test
