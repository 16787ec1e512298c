// `--show-nav`, of `run` and `play`: the navigation debug view, drawn over the scene in the
// window and in every screenshot of the run.

#include "Command.h"
#include "waymark/nav/NavDebugView.h"

namespace waymark::app {

namespace {

bool ApplyShowNav(const std::string&, RunContext& ctx, std::string&) {
    if (ctx.options.showNav) return true;
    ctx.options.showNav = true;
    ctx.beforeFirstFrame.push_back(
        [](RunContext& run) { run.session->world().EnsureSystem<NavDebugView>(); });
    return true;
}

}  // namespace

WAYMARK_RUN_AND_PLAY_OPTION("--show-nav", nullptr,
                            "draw the navigation mesh and each agent's path over the scene",
                            &ApplyShowNav);

}  // namespace waymark::app
