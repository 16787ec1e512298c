#pragma once
// What a frame cost and what the world holds: the figures of the window's overlay (F3) and of
// `waymark run --stats N`. Frame times are the caller's to measure (the window's real frame, or a
// headless step); the counts are read from the world's systems as they stand.

#include <cstdint>
#include <string>

namespace waymark {

class World;

struct FrameCounts {
    /// Draw calls of the last frame drawn (0 with no drawing backend: headless runs draw nothing).
    uint32_t drawCalls = 0;
    /// Every object of every scene, the persistent area included.
    size_t objects = 0;
    size_t physicsBodies = 0;
    /// Enabled navigation agents.
    size_t agents = 0;
    /// Sound sources playing now.
    size_t sounds = 0;

    /// The counts of `world` now. Systems the world does not have count 0 and are not created.
    static FrameCounts Of(const World& world);
};

/// Frame times over a span of frames: their mean and the longest.
class FrameTimes {
public:
    void Add(double seconds);
    /// Forgets the span (after a stats line).
    void Reset();
    uint64_t count() const { return count_; }
    double totalSeconds() const { return total_; }
    double meanMs() const { return count_ ? total_ * 1000.0 / static_cast<double>(count_) : 0.0; }
    double maxMs() const { return max_ * 1000.0; }

private:
    double total_ = 0.0;
    double max_ = 0.0;
    uint64_t count_ = 0;
};

/// "frame 0.84 ms (max 1.20 ms), draw calls 14, objects 154, physics bodies 12, agents 1,
/// sounds 3".
std::string StatsText(const FrameTimes& times, const FrameCounts& counts);

}  // namespace waymark
