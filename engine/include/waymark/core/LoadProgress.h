#pragma once
// Feedback while a long load runs (a scene read, checked and built; a navigation mesh built):
// nothing for a load that is over within a second, then its progress ("loading Yard", 40)
// through the world's LoadFeedback sink each time the whole percentage moves, and 100 at its
// end. `waymark run` prints "loading Yard: 40%" lines on standard error; the window draws a bar.
// The log is left alone, so that a slow machine writes the same log as a fast one.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "waymark/core/World.h"

namespace waymark {

/// Where a world's load progress goes; no sink, no feedback.
class LoadFeedback : public WorldSystem {
public:
    static constexpr SystemOrder kOrder{SystemPhase::Scenes, 30};
    using Sink = std::function<void(std::string_view what, int percent)>;
    /// Shows loads that take longer than `afterSeconds` through `sink`.
    void SetSink(Sink sink, double afterSeconds = 1.0) {
        sink_ = std::move(sink);
        after_ = afterSeconds;
    }
    const Sink& sink() const { return sink_; }
    double after() const { return after_; }

private:
    Sink sink_;
    double after_ = 1.0;
};

/// The progress of one load, from its construction to its destruction.
class LoadProgress {
public:
    /// `what` names the load in the feedback ("loading Yard"); a null world or one without a
    /// sink shows nothing.
    LoadProgress(const World* world, std::string what);
    ~LoadProgress();
    LoadProgress(const LoadProgress&) = delete;
    LoadProgress& operator=(const LoadProgress&) = delete;

    /// Done so far, from 0 to 1. Reads the clock: call it every thousand objects, not each one.
    void Report(float fraction);
    /// A part of the load maps its own 0 to 1 onto [from, to] of the whole.
    struct Span {
        LoadProgress* progress = nullptr;
        float from = 0.f;
        float to = 1.f;
        void Report(float fraction) const {
            if (progress) progress->Report(from + (to - from) * fraction);
        }
        Span Part(float a, float b) const {
            return {progress, from + (to - from) * a, from + (to - from) * b};
        }
    };
    Span All() { return {this, 0.f, 1.f}; }

private:
    const LoadFeedback* feedback_ = nullptr;
    std::string what_;
    std::chrono::steady_clock::time_point start_;
    int shown_ = -1;
};

}  // namespace waymark
