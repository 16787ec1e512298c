// waymark schema: the JSON Schemas of the level files, generated from the registry and the asset
// kinds. `--write DIR` writes every one of them as a file (the repository ships them in schema/).

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Command.h"
#include "waymark/level/AssetKinds.h"
#include "waymark/level/Schema.h"

namespace waymark::app {
namespace {

// The asset kinds named in the help come from AssetKinds, so a kind that gains a schema shows up
// without an edit here. Kinds without one are left out, as --asset would refuse them.
void PrintSchemaUsage(FILE* out = stderr) {
    std::fprintf(out,
                 "usage: waymark schema [--project | --scene | --asset KIND | --write DIR]\n"
                 "  (no option)    the schema of project and scene files together\n"
                 "  --project      the schema of game.json\n"
                 "  --scene        the schema of scene and template files\n"
                 "  --asset KIND   the schema of one kind of asset file (%s)\n"
                 "  --write DIR    write project.schema.json, scene.schema.json and one\n"
                 "                 KIND.schema.json per asset kind (spaces as -) into DIR\n",
                 [] {
                     // Static so that the pointer handed to fprintf still points at live text
                     // after the lambda has returned.
                     static std::string kinds;
                     for (const AssetKindInfo& k : AssetKinds::All())
                         if (k.schema) kinds += (kinds.empty() ? "" : ", ") + k.kind;
                     return kinds.c_str();
                 }());
}

// An unopenable file leaves the stream in a failed state, the write then does nothing, and the one
// check after it reports both cases. An existing file of that name is replaced.
bool WriteFile(const std::filesystem::path& file, const Json& schema) {
    std::ofstream out(file);
    out << schema.dump(2) << "\n";
    if (!out) std::fprintf(stderr, "waymark schema: cannot write %s\n", file.string().c_str());
    return static_cast<bool>(out);
}

// Stops at the first file that fails: ok turns false and the && below skips the later writes,
// while files already written stay in the directory.
int WriteAll(const std::filesystem::path& dir) {
    std::error_code ec;
    // The error_code overload does not throw. A directory that cannot be made shows up as the
    // first WriteFile failing, which names the path.
    std::filesystem::create_directories(dir, ec);
    bool ok = WriteFile(dir / "project.schema.json", BuildLevelSchema(SchemaRoot::Project)) &&
              WriteFile(dir / "scene.schema.json", BuildLevelSchema(SchemaRoot::Scene));
    for (const AssetKindInfo& k : AssetKinds::All()) {
        // "bobbing properties" is written bobbing-properties.schema.json.
        std::string name = k.kind;
        std::replace(name.begin(), name.end(), ' ', '-');
        if (k.schema) ok = ok && WriteFile(dir / (name + ".schema.json"), k.schema());
    }
    return ok ? kExitOk : kExitFailed;
}

int Schema(const std::vector<std::string>& args) {
    if (WantsHelp(args)) {
        PrintSchemaUsage(stdout);
        return kExitOk;
    }
    Json schema;
    if (args.empty()) {
        schema = BuildLevelSchema(SchemaRoot::Any);
    } else if (args.size() == 1 && args[0] == "--project") {
        schema = BuildLevelSchema(SchemaRoot::Project);
    } else if (args.size() == 1 && args[0] == "--scene") {
        schema = BuildLevelSchema(SchemaRoot::Scene);
    } else if (args.size() == 2 && args[0] == "--asset") {
        // A kind that does not exist and a kind that has no schema get the same answer.
        const AssetKindInfo* kind = AssetKinds::Find(args[1]);
        if (!kind || !kind->schema) {
            std::fprintf(stderr, "waymark schema: no schema for asset kind \"%s\"\n",
                         args[1].c_str());
            PrintSchemaUsage();
            return kExitUsage;
        }
        schema = kind->schema();
    } else if (args.size() == 2 && args[0] == "--write") {
        // Returns at once, because the files are the output and nothing goes to stdout.
        return WriteAll(args[1]);
    } else {
        PrintSchemaUsage();
        return kExitUsage;
    }
    std::printf("%s\n", schema.dump(2).c_str());
    return kExitOk;
}

}  // namespace
}  // namespace waymark::app

WAYMARK_SUBCOMMAND("schema", "schema [--project | --scene | --asset KIND | --write DIR]",
                   "print or write the JSON Schemas of the level files", &waymark::app::Schema);
