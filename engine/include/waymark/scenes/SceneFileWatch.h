#pragma once
// Hot reload when a file changes (`waymark play --watch-files`): polled from the frame loop, it
// looks at the times of the files the loaded game was read from twice a second, and reloads once
// a change has stayed the same for one look, so that a file an editor writes in pieces is not
// read half-written.

#include <chrono>
#include <string>
#include <vector>

namespace waymark {

class SceneManager;

class SceneFileWatch {
public:
    explicit SceneFileWatch(SceneManager& scenes) : scenes_(scenes) {}
    /// Looks at the files when half a second has passed since the last look; reloads when they
    /// changed and have stayed so since the last look. True when it reloaded.
    bool Poll();
    /// Looks now, whatever the time (tests).
    bool PollNow();

private:
    SceneManager& scenes_;
    std::chrono::steady_clock::time_point last_{};
    std::vector<std::string> pending_;
};

}  // namespace waymark
