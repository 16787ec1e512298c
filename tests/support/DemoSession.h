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
#include "waymark/scenes/GameSession.h"

namespace waymark::test {

inline ::testing::AssertionResult StartDemo(GameSession& session, const std::string& scene,
                                            const char* script = nullptr) {
    LevelReport report;
    if (!session.Open(WAYMARK_SOURCE_DIR "/demo/game.json", report))
        return ::testing::AssertionFailure() << report.Lines().front();
    if (script) {
        InputScript input;
        std::vector<InputScriptError> errors;
        const std::string path = std::string(WAYMARK_SOURCE_DIR "/demo/input/") + script;
        if (!input.Load(path, errors))
            return ::testing::AssertionFailure()
                   << (errors.empty() ? path : errors.front().ToString(path));
        session.world().AddSystem<InputScriptPlayer>().Play(std::move(input));
    }
    const int index = session.project().IndexOf(scene);
    if (index < 0) return ::testing::AssertionFailure() << scene << " is not in the build order";
    if (!session.Start(index, report))
        return ::testing::AssertionFailure() << report.Lines().front();
    return ::testing::AssertionSuccess();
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
