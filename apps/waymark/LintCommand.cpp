// waymark lint: every problem in the project file and in every scene of its build order, without
// running anything.

#include <cstdio>

#include "Command.h"

namespace waymark::app {
namespace {

int Lint(const std::vector<std::string>& args) {
    if (WantsHelp(args)) {
        std::printf(
            "usage: waymark lint GAME.json\n"
            "Reports every problem of the project file, of every scene of its build order and of\n"
            "the assets they use, without running anything, and warns of what would load but go\n"
            "wrong (a partner a component needs, a value that makes it do nothing). No options.\n"
            "Exit status: 0 no problems, 1 problems or warnings (all printed), 2 bad usage.\n");
        return kExitOk;
    }
    if (args.size() != 1 || args[0].starts_with("-")) {
        std::fprintf(stderr, "usage: waymark lint GAME.json\n");
        return kExitUsage;
    }
    LevelReport report;
    GameSession::Lint(args[0], report);
    const std::filesystem::path root = std::filesystem::path(args[0]).parent_path();
    for (const auto& line : report.PlacedLines(root.empty() ? "." : root))
        std::printf("%s\n", line.c_str());
    // Warnings after the errors: a run would still load these scenes, and then go wrong.
    for (const auto& line : report.PlacedWarningLines(root.empty() ? "." : root))
        std::printf("warning: %s\n", line.c_str());
    const size_t errors = report.errors().size(), warnings = report.warnings().size();
    if (errors == 0 && warnings == 0) {
        std::printf("%s: no problems\n", args[0].c_str());
        return kExitOk;
    }
    if (errors > 0) std::printf("%zu problem%s", errors, errors == 1 ? "" : "s");
    if (warnings > 0)
        std::printf("%s%zu warning%s", errors > 0 ? ", " : "", warnings, warnings == 1 ? "" : "s");
    std::printf("\n");
    return kExitLoadError;
}

}  // namespace
}  // namespace waymark::app

WAYMARK_SUBCOMMAND("lint", "lint GAME.json", "report every problem of every scene",
                   &waymark::app::Lint);
