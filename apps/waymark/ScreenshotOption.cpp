// `waymark run ... --screenshot FRAME:FILE.png` (repeatable): after frame FRAME, the main
// camera's view is drawn offscreen and written to FILE.png.

#include <cstdio>
#include <memory>

#include "Command.h"
#include "sdl_gl/ScreenshotSchedule.h"

namespace waymark::app {

namespace {

// The schedule of the run being set up; every --screenshot of one run adds to the same one.
struct Pending {
    // Only compared with the address of the current context, never followed, so it may outlive the
    // run it came from.
    const RunContext* ctx = nullptr;
    // Weak, because the callbacks stored in the context own the schedule. Once they are gone
    // lock() gives null, so a later context that happens to sit at the same address still gets a
    // schedule of its own.
    std::weak_ptr<ScreenshotSchedule> schedule;
};
Pending gPending;

// The first --screenshot of a run creates the schedule and hooks it into the context; later ones
// find it through gPending and only add a request, so each callback is registered once per run.
bool ApplyScreenshot(const std::string& value, RunContext& ctx, std::string& error) {
    ScreenshotRequest request;
    if (!ParseScreenshotRequest(value, request, &error)) return false;
    std::shared_ptr<ScreenshotSchedule> schedule = gPending.schedule.lock();
    if (!schedule || gPending.ctx != &ctx) {
        schedule = std::make_shared<ScreenshotSchedule>();
        gPending = {&ctx, schedule};
        ctx.afterFrame.push_back([schedule](RunContext& run, uint64_t frame) {
            std::vector<std::string> errors;
            if (schedule->AfterFrame(run.session->world(), frame, errors)) return;
            for (const std::string& e : errors)
                std::fprintf(stderr, "waymark run: %s\n", e.c_str());
            // max keeps a higher exit code that something else has already set.
            run.exitCode = std::max(run.exitCode, static_cast<int>(kExitFailed));
        });
        // Requests for frames the run did not reach are reported here, and each one makes the run
        // fail.
        ctx.afterRun.push_back([schedule](RunContext& run) {
            const uint64_t last = run.session->world().time().frameCount;
            for (const ScreenshotRequest& r : schedule->Missed(last)) {
                std::fprintf(stderr,
                             "waymark run: screenshot %s at frame %llu: the run ended after frame "
                             "%llu\n",
                             r.file.c_str(), static_cast<unsigned long long>(r.frame),
                             static_cast<unsigned long long>(last));
                run.exitCode = std::max(run.exitCode, static_cast<int>(kExitFailed));
            }
        });
    }
    schedule->Add(std::move(request));
    ++ctx.options.screenshots;
    return true;
}

}  // namespace

WAYMARK_RUN_OPTION("--screenshot", "FRAME:FILE.png",
                   "after frame FRAME, write what the main camera sees to FILE.png (repeatable)",
                   &ApplyScreenshot);

}  // namespace waymark::app
