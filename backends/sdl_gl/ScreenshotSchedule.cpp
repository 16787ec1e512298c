/*
 * Turns FRAME:FILE texts into requests and takes the pictures when the run reaches their frames.
 * Requests stay in the order they were added, not sorted by frame, so each question walks the
 * whole list. All captures share one offscreen capture object, made when the first request falls
 * due.
 */
#include "sdl_gl/ScreenshotSchedule.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "sdl_gl/OffscreenCapture.h"
#include "waymark/core/Log.h"

namespace waymark {

bool ParseScreenshotRequest(std::string_view text, ScreenshotRequest& out, std::string* error) {
    auto fail = [&](std::string message) {
        if (error) *error = Concat("--screenshot ", text, ": ", message);
        return false;
    };
    // The split is at the first colon, so the file name may hold more: "12:C:/a.png" gives frame
    // 12 and file "C:/a.png".
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return fail("expected FRAME:FILE.png");
    const std::string_view frame = text.substr(0, colon);
    const std::string_view file = text.substr(colon + 1);
    uint64_t n = 0;
    auto [end, ec] = std::from_chars(frame.data(), frame.data() + frame.size(), n);
    // from_chars stops at the first character that is not a digit, so "12x" reads as 12 but leaves
    // end short of the text's end. A number too large for 64 bits is caught by ec.
    if (frame.empty() || ec != std::errc() || end != frame.data() + frame.size())
        return fail("the frame must be a whole number");
    if (n == 0) return fail("frames count from 1");
    std::string lower(file);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // A bare ".png" has just 4 characters and no name, so it is refused. The lower-case copy
    // serves this test only; the file keeps the case it was given.
    if (lower.size() <= 4 || !lower.ends_with(".png")) return fail("the file must be a .png file");
    out.frame = n;
    out.file = std::string(file);
    return true;
}

ScreenshotSchedule::ScreenshotSchedule() = default;
ScreenshotSchedule::~ScreenshotSchedule() = default;

void ScreenshotSchedule::Add(ScreenshotRequest request) {
    requests_.push_back(std::move(request));
}

uint64_t ScreenshotSchedule::lastFrame() const {
    uint64_t last = 0;
    for (const auto& r : requests_)
        last = std::max(last, r.frame);
    return last;
}

bool ScreenshotSchedule::AfterFrame(World& world, uint64_t frame,
                                    std::vector<std::string>& errors) {
    bool ok = true;
    for (const auto& r : requests_) {
        if (r.frame != frame) continue;
        // Opening the context is tried once. After a failure each later request reports the saved
        // message instead of trying again.
        if (!capture_ && !captureFailed_) {
            capture_ = OffscreenCapture::Create(&captureError_);
            captureFailed_ = !capture_;
        }
        std::string error;
        if (captureFailed_)
            error = Concat("cannot draw offscreen: ", captureError_);
        else if (capture_->CaptureToPng(world, r.file, &error))
            continue;
        errors.push_back(Concat("screenshot ", r.file, " at frame ", frame, ": ", error));
        ok = false;
    }
    return ok;
}

std::vector<ScreenshotRequest> ScreenshotSchedule::Missed(uint64_t lastFrameRun) const {
    std::vector<ScreenshotRequest> out;
    for (const auto& r : requests_)
        if (r.frame > lastFrameRun) out.push_back(r);
    return out;
}

}  // namespace waymark
