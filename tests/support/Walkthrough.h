#pragma once
// The demo game played by its walkthrough, the way `waymark run demo/game.json --input
// demo/input/walkthrough.txt` plays it: from build index 0 (the game manager, then the title),
// at 1/60 s a frame, until the script quits on the title.
//
//     GameSession session;
//     ASSERT_TRUE(StartDemo(session, "Init", "walkthrough.txt"));
//     const int frames = PlayWalkthrough(session, [&](int frame) { ... });

#include <functional>

#include "support/DemoSession.h"
#include "waymark/scenes/GameSession.h"

namespace waymark::test {

/// More frames than the walkthrough takes: a run that reaches it never quit.
constexpr int kWalkthroughFrameLimit = 20000;

/// Steps the session until the walkthrough quits, calling `afterFrame` with each frame's number
/// once the frame has run (where `--screenshot N:...` takes its picture). Returns the frames run.
inline int PlayWalkthrough(GameSession& session,
                           const std::function<void(int frame)>& afterFrame = {}) {
    World& world = session.world();
    int frame = 0;
    while (frame < kWalkthroughFrameLimit && !world.quitRequested()) {
        session.Step(1.f / 60.f);
        ++frame;
        if (afterFrame) afterFrame(frame);
    }
    return frame;
}

}  // namespace waymark::test
