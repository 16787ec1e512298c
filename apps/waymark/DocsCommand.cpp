// waymark docs: writes the component reference (docs/components.md, reflect/ComponentDocs.h).

#include <cstdio>
#include <fstream>

#include "Command.h"
#include "waymark/reflect/ComponentDocs.h"

namespace waymark::app {
namespace {

// Prints the generated component reference, or writes it to a file when the arguments are exactly
// --write and a path. Both forms call ComponentReference(), so they give the same text.
int Docs(const std::vector<std::string>& args) {
    if (args.empty()) {
        std::fputs(ComponentReference().c_str(), stdout);
        return kExitOk;
    }
    if (args.size() == 2 && args[0] == "--write") {
        std::ofstream out(args[1]);
        out << ComponentReference();
        if (out) return kExitOk;
        std::fprintf(stderr, "waymark docs: cannot write %s\n", args[1].c_str());
        return kExitFailed;
    }
    // All other arguments end here with one usage text: a request for help prints it on stdout
    // with status 0, a mistake on stderr with status 2.
    const bool help = WantsHelp(args);
    std::fprintf(help ? stdout : stderr,
                 "usage: waymark docs [--write FILE]\n"
                 "  (no option)    print the component reference (Markdown)\n"
                 "  --write FILE   write it to FILE (the repository keeps it in "
                 "docs/components.md)\n");
    return help ? kExitOk : kExitUsage;
}

}  // namespace
}  // namespace waymark::app

WAYMARK_SUBCOMMAND("docs", "docs [--write FILE]",
                   "print or write the component reference (docs/components.md)",
                   &waymark::app::Docs);
