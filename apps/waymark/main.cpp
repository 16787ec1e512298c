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

void PrintUsage() {
    std::fprintf(stderr,
                 "usage: waymark [COMMAND [ARGUMENTS]]\n"
                 "  (no command: run the bundled demo)\n");
    for (const Subcommand& c : Subcommands())
        std::fprintf(stderr, "  waymark %-58s %s\n", c.usage, c.summary);
}

}  // namespace waymark::app

int main(int argc, char** argv) {
    using namespace waymark::app;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        // The bundled demo, from the repository root or wherever this program was built from.
        std::string demo = "demo/game.json";
        std::error_code ec;
        if (!std::filesystem::exists(demo, ec)) demo = WAYMARK_DEMO_PROJECT;
        args = {"run", demo};
    }
    const std::string name = args.front();
    if (name == "help" || name == "--help" || name == "-h") {
        PrintUsage();
        return kExitOk;
    }
#ifdef WAYMARK_HEADLESS
    if (name == "play") {
        std::fprintf(stderr,
                     "waymark-headless: play needs a window, which this program leaves out; use "
                     "waymark play\n");
        return kExitUsage;
    }
#endif
    std::vector<std::string> names;
    for (const Subcommand& c : Subcommands()) {
        names.push_back(c.name);
        if (name == c.name) return c.run(std::vector<std::string>(args.begin() + 1, args.end()));
    }
    std::string near = waymark::TypeRegistry::Nearest(name, names);
    if (near.empty())
        std::fprintf(stderr, "waymark: unknown command \"%s\"\n", name.c_str());
    else
        std::fprintf(stderr, "waymark: unknown command \"%s\"; did you mean \"%s\"?\n",
                     name.c_str(), near.c_str());
    PrintUsage();
    return kExitUsage;
}
