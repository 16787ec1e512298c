#include "waymark/scenes/SceneFileWatch.h"

#include "waymark/scenes/SceneManager.h"

namespace waymark {

bool SceneFileWatch::Poll() {
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < std::chrono::milliseconds(500)) return false;
    last_ = now;
    return PollNow();
}

bool SceneFileWatch::PollNow() {
    std::vector<std::string> changed = scenes_.ChangedFiles();
    if (changed.empty() || changed != pending_) {
        pending_ = std::move(changed);
        return false;
    }
    // The same files as at the last look, and nothing more: the writing is done. Reload takes
    // the files' times as they are now, whether it succeeds or not, so a broken file is
    // reported once and the next save of it is seen again.
    pending_.clear();
    scenes_.Reload();
    return true;
}

}  // namespace waymark
