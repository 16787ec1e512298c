// waymark: runs, lints and describes games made of level data. Subcommands register themselves
// (see Command.h); with no arguments the bundled demo runs.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Command.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark::app {

namespace {
std::vector<Subcommand>& Table() {
    static std::vector<Subcommand> table;
    return table;
}
}  // namespace

bool RegisterSubcommand(Subcommand command) {
    Table().push_back(command);
    return true;
}

std::vector<Subcommand> Subcommands() {
    std::vector<Subcommand> out = Table();
    std::sort(out.begin(), out.end(), [](const Subcommand& a, const Subcommand& b) {
        return std::strcmp(a.name, b.name) < 0;
    });
    return out;
}

void PrintUsage(FILE* out) {
    std::fprintf(out,
                 "usage: waymark [COMMAND [ARGUMENTS]]\n"
                 "  (no command: play the bundled demo headless, by its walkthrough)\n");
    for (const Subcommand& c : Subcommands())
        std::fprintf(out, "  waymark %-54s %s\n", c.usage, c.summary);
    std::fprintf(out, "waymark COMMAND --help prints a command's options and their defaults.\n");
}

}  // namespace waymark::app

int main(int argc, char** argv) {
    using namespace waymark::app;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        // The bundled demo, from the repository root or wherever this program was built from,
        // played from its title to its end by its walkthrough, which quits on the title.
        std::filesystem::path demo = "demo/game.json";
        std::error_code ec;
        if (!std::filesystem::exists(demo, ec)) demo = WAYMARK_DEMO_PROJECT;
        const std::filesystem::path walkthrough = demo.parent_path() / "input" / "walkthrough.txt";
        args = {"run", demo.string(), "--input", walkthrough.string(), "--frames", "20000"};
    }
    std::string command = args.front();
    if (command == "help" || command == "--help" || command == "-h") {
        if (args.size() != 2) {
            PrintUsage(stdout);
            return kExitOk;
        }
        args = {args[1], "--help"};  // `waymark help run` is `waymark run --help`
        command = args.front();
    }
#ifdef WAYMARK_HEADLESS
    if (command == "play") {
        std::fprintf(stderr,
                     "waymark-headless: play needs a window, which this program leaves out; use "
                     "waymark play\n");
        return kExitUsage;
    }
#endif
    std::vector<std::string> names;
    for (const Subcommand& c : Subcommands()) {
        names.push_back(c.name);
        if (command == c.name) return c.run(std::vector<std::string>(args.begin() + 1, args.end()));
    }
    std::string near = waymark::TypeRegistry::Nearest(command, names);
    if (near.empty())
        std::fprintf(stderr, "waymark: unknown command \"%s\"\n", command.c_str());
    else
        std::fprintf(stderr, "waymark: unknown command \"%s\"; did you mean \"%s\"?\n",
                     command.c_str(), near.c_str());
    PrintUsage(stderr);
    return kExitUsage;
}
