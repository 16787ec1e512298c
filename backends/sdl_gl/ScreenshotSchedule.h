#pragma once
// Screenshots of a run at chosen frames (`waymark run --screenshot FRAME:FILE.png`): after each
// frame the runner asks the schedule, which captures the main camera's view offscreen for every
// request of that frame. The offscreen context opens on the first capture only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace waymark {

class World;
class OffscreenCapture;

struct ScreenshotRequest {
    /// The frame after which to capture (1 is the first frame).
    uint64_t frame = 0;
    std::string file;
};

/// Reads "FRAME:FILE.png"; false with a message for anything else.
bool ParseScreenshotRequest(std::string_view text, ScreenshotRequest& out, std::string* error);

class ScreenshotSchedule {
public:
    ScreenshotSchedule();
    ~ScreenshotSchedule();

    void Add(ScreenshotRequest request);
    bool empty() const { return requests_.empty(); }
    /// The last frame any request waits for (0 without requests).
    uint64_t lastFrame() const;

    /// Captures every request for `frame`. Returns false, with every problem in `errors`, when
    /// one could not be taken or written; the other requests are still taken.
    bool AfterFrame(World& world, uint64_t frame, std::vector<std::string>& errors);
    /// Requests whose frame was never reached (the run ended first).
    std::vector<ScreenshotRequest> Missed(uint64_t lastFrameRun) const;

private:
    std::vector<ScreenshotRequest> requests_;
    std::unique_ptr<OffscreenCapture> capture_;
    bool captureFailed_ = false;
    std::string captureError_;
};

}  // namespace waymark
