// `--stats N`, of `run` and `play`: every N frames a log line with the figures of the window's
// overlay (F3): the frame time over those frames (mean and longest), draw calls, objects,
// physics bodies, agents and sounds playing.

#include <chrono>
#include <cstdlib>
#include <memory>

#include "Command.h"
#include "waymark/console/FrameStats.h"
#include "waymark/core/Log.h"

namespace waymark::app {

namespace {

struct StatsState {
    uint64_t every = 0;
    uint64_t first = 1;  // the first frame of the span being measured
    FrameTimes times;
    std::chrono::steady_clock::time_point last;
};

bool ApplyStats(const std::string& value, RunContext& ctx, std::string& error) {
    if (value.empty() || value.size() > 9 ||
        value.find_first_not_of("0123456789") != std::string::npos ||
        std::strtoull(value.c_str(), nullptr, 10) == 0)
        return error = "--stats needs a number of frames, 1 or more", false;
    auto state = std::make_shared<StatsState>();
    state->every = std::strtoull(value.c_str(), nullptr, 10);
    ctx.beforeFirstFrame.push_back(
        [state](RunContext&) { state->last = std::chrono::steady_clock::now(); });
    ctx.afterFrame.push_back([state](RunContext& run, uint64_t frame) {
        const auto now = std::chrono::steady_clock::now();
        state->times.Add(std::chrono::duration<double>(now - state->last).count());
        state->last = now;
        if (frame < state->first + state->every - 1) return;
        Log::Info(Concat("Stats frames ", state->first, "-", frame, ": ",
                         StatsText(state->times, FrameCounts::Of(run.session->world()))));
        state->times.Reset();
        state->first = frame + 1;
    });
    return true;
}

}  // namespace

WAYMARK_RUN_AND_PLAY_OPTION("--stats", "N",
                            "every N frames, log the frame time, draw calls, objects, bodies, "
                            "agents, sounds",
                            &ApplyStats);

}  // namespace waymark::app
