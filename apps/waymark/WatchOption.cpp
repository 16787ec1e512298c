// `--watch Object.Component.field` (repeatable), of `run` and `play`: a log line whenever the
// value changes ("Watch Player.Transform.position: (0.00, 1.00, 4.20)"), the first after frame 1,
// so that a test reads positions, states, volumes and label texts from the log.

#include <memory>
#include <vector>

#include "Command.h"
#include "waymark/console/FieldWatch.h"
#include "waymark/core/Log.h"

namespace waymark::app {

namespace {

// The watches of the run being set up; every --watch of one run adds to the same list.
struct Pending {
    const RunContext* ctx = nullptr;
    std::weak_ptr<std::vector<FieldWatch>> watches;
};
Pending gPending;

bool ApplyWatch(const std::string& value, RunContext& ctx, std::string& error) {
    FieldWatch watch;
    if (Result parsed = FieldWatch::Parse(value, watch); !parsed) {
        error = "--watch: " + parsed.message();
        return false;
    }
    std::shared_ptr<std::vector<FieldWatch>> watches = gPending.watches.lock();
    if (!watches || gPending.ctx != &ctx) {
        watches = std::make_shared<std::vector<FieldWatch>>();
        gPending = {&ctx, watches};
        ctx.afterFrame.push_back([watches](RunContext& run, uint64_t) {
            for (FieldWatch& w : *watches)
                if (w.Sample(run.session->world())) Log::Info(w.LogLine());
        });
    }
    for (const FieldWatch& w : *watches)
        if (w.name() == watch.name()) return true;
    watches->push_back(std::move(watch));
    ctx.options.watches.push_back(value);
    return true;
}

}  // namespace

WAYMARK_RUN_AND_PLAY_OPTION("--watch", "OBJ.COMPONENT.FIELD",
                            "log the value whenever it changes (repeatable; "
                            "OBJ.Transform.position for places)",
                            &ApplyWatch);

}  // namespace waymark::app
