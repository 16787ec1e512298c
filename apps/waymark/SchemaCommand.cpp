// waymark schema: the JSON Schema of the level files, generated from the registry.

#include <cstdio>

#include "Command.h"
#include "waymark/level/Schema.h"

namespace waymark::app {
namespace {

int Schema(const std::vector<std::string>& args) {
    SchemaRoot root = SchemaRoot::Any;
    if (args.size() == 1 && args[0] == "--project")
        root = SchemaRoot::Project;
    else if (args.size() == 1 && args[0] == "--scene")
        root = SchemaRoot::Scene;
    else if (!args.empty()) {
        std::fprintf(stderr, "usage: waymark schema [--project | --scene]\n");
        return kExitUsage;
    }
    std::printf("%s\n", BuildLevelSchema(root).dump(2).c_str());
    return kExitOk;
}

}  // namespace
}  // namespace waymark::app

WAYMARK_SUBCOMMAND("schema", "schema [--project | --scene]",
                   "print the JSON Schema of project or scene files", &waymark::app::Schema);
