/*
 * Passes the percentage of a running load to the world's feedback sink; without a world or a sink,
 * every call does nothing.
 */
#include "waymark/core/LoadProgress.h"

#include <algorithm>

namespace waymark {

LoadProgress::LoadProgress(const World* world, std::string what) : what_(std::move(what)) {
    if (world)
        if (const auto* f = world->GetSystem<LoadFeedback>(); f && f->sink()) feedback_ = f;
    if (feedback_) start_ = std::chrono::steady_clock::now();
}

LoadProgress::~LoadProgress() {
    // A load that was shown is shown ending.
    if (feedback_ && shown_ >= 0 && shown_ < 100) feedback_->sink()(what_, 100);
}

void LoadProgress::Report(float fraction) {
    if (!feedback_) return;
    const int percent = std::clamp(static_cast<int>(fraction * 100.f), 0, 100);
    // The sink sees only rising whole percentages. Fractions are cut off, so 0.429 reports 42.
    if (percent <= shown_) return;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
    // Returning before shown_ is set keeps a quick load entirely silent, its end included.
    if (elapsed.count() < feedback_->after()) return;
    shown_ = percent;
    feedback_->sink()(what_, percent);
}

}  // namespace waymark
