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
            "the assets they use, without running anything. No options. Exit status: 0 no\n"
            "problems, 1 problems (all printed), 2 bad usage.\n");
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
    if (report.ok()) {
        std::printf("%s: no problems\n", args[0].c_str());
        return kExitOk;
    }
    std::printf("%zu problem%s\n", report.errors().size(), report.errors().size() == 1 ? "" : "s");
    return kExitLoadError;
}

}  // namespace
}  // namespace waymark::app

WAYMARK_SUBCOMMAND("lint", "lint GAME.json", "report every problem of every scene",
                   &waymark::app::Lint);
