// "loading Yard: 40%" on standard error while a load of `run` or `play` takes over a second
// (WAYMARK_PROGRESS_AFTER=SECONDS changes the second, for tests and slow terminals). A line each
// tenth, and the last at 100%; the log on standard output is left as it is.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Command.h"
#include "waymark/core/LoadProgress.h"

namespace waymark::app {

void PrintLoadProgress(World& world) {
    double after = 1.0;
    if (const char* env = std::getenv("WAYMARK_PROGRESS_AFTER")) {
        char* end = nullptr;
        const double v = std::strtod(env, &end);
        if (end != env && *end == 0 && v >= 0.0 && v < 1e6) after = v;
    }
    world.EnsureSystem<LoadFeedback>().SetSink(
        [last = std::string(), tenth = -1](std::string_view what, int percent) mutable {
            if (what != last || percent / 10 < tenth) tenth = -1;  // another load
            last = what;
            if (percent / 10 <= tenth) return;
            tenth = percent / 10;
            std::fprintf(stderr, "%.*s: %d%%\n", static_cast<int>(what.size()), what.data(),
                         percent);
            std::fflush(stderr);
        },
        after);
}

}  // namespace waymark::app
