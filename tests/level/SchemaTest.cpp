// The JSON Schema export checks the demo's level files, and rejects what the loader rejects for
// misspelt names. Validation runs in Python's jsonschema package (python3-jsonschema).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "waymark/level/AssetKinds.h"
#include "waymark/level/ProjectFile.h"
#include "waymark/level/Schema.h"

namespace waymark::test {
namespace {

namespace fs = std::filesystem;

// Gives each test a temporary directory with the project and scene schemas and a small Python
// validator. Check queues pairs of schema and document, and Validate runs all queued pairs in one
// process, since starting Python for each file would be slow.
class SchemaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The exit status is not zero when Python or the package is missing. Both branches below
        // leave SetUp before dir is set, and the test body is then not run.
        if (std::system("python3 -c 'import jsonschema' >/dev/null 2>&1") != 0) {
            // CI installs it (scripts/install-deps.sh): there a missing validator is a failure.
            if (std::getenv("CI")) FAIL() << "python3 cannot import jsonschema";
            GTEST_SKIP() << "python3 with jsonschema is not installed (scripts/install-deps.sh)";
        }
        // The process id keeps test processes running side by side apart, and the fixture's
        // address does so within one process.
        dir = fs::temp_directory_path() /
              ("waymark-schema-" + std::to_string(getpid()) + "-" +
               std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::create_directories(dir);
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete before Python opens them.
        std::ofstream(dir / "project.schema.json") << BuildLevelSchema(SchemaRoot::Project).dump();
        std::ofstream(dir / "scene.schema.json") << BuildLevelSchema(SchemaRoot::Scene).dump();
        // The arguments alternate between schema and document, hence the slices with step 2. Each
        // problem is printed with the document's path and the place inside it, which the rejection
        // test searches for, and one problem is enough for exit code 1.
        std::ofstream(dir / "validate.py") << R"(import json, sys, jsonschema
failed = 0
for schema, doc in zip(sys.argv[1::2], sys.argv[2::2]):
    v = jsonschema.Draft7Validator(json.load(open(schema)))
    for e in v.iter_errors(json.load(open(doc))):
        failed += 1
        print(doc, "/" + "/".join(str(p) for p in e.absolute_path), e.message[:200])
sys.exit(1 if failed else 0)
)";
    }
    void TearDown() override {
        // TearDown also runs after a skip or failure in SetUp, when dir is still empty and there
        // is nothing to remove.
        if (!dir.empty()) fs::remove_all(dir);
    }
    // Level files allow comments; the validator reads them without.
    std::string Plain(const fs::path& file, const std::string& as) {
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The last argument makes the parser ignore comments, and the one before it makes
        // malformed text throw. Python's json module accepts no comments, so the document is
        // written out again from the parsed form.
        auto doc = Json::parse(text, nullptr, true, true);
        std::ofstream(dir / as) << doc.dump();
        return (dir / as).string();
    }
    // Runs nothing yet: it only adds a quoted pair to args, so a test must call Validate for its
    // checks to count.
    std::string Check(const std::string& schema, const std::string& file) {
        args += " '" + (dir / schema).string() + "' '" + file + "'";
        return args;
    }
    // Returns the raw status from pclose, not the exit code: on Linux an exit code of 1 arrives as
    // 256, so callers only compare it with 0.
    int Validate(std::string& output) {
        // Standard error is merged in, so a Python traceback also ends up in the test's message.
        const std::string cmd = "python3 '" + (dir / "validate.py").string() + "'" + args + " 2>&1";
        output.clear();
        FILE* p = popen(cmd.c_str(), "r");
        char buf[1024];
        size_t n;
        // Reads until the script closes its output; closing the pipe earlier could cut the report
        // short.
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            output.append(buf, n);
        // Emptying the queue makes the next call cover only the pairs added after this one.
        args.clear();
        return pclose(p);
    }

    fs::path dir;
    std::string args;
};

TEST_F(SchemaTest, DemoFilesValidate) {
    const fs::path project = WAYMARK_SOURCE_DIR "/demo/game.json";
    LevelReport report;
    ProjectFile p;
    ASSERT_TRUE(LoadProjectFile(project, p, report)) << ::testing::PrintToString(report.Lines());
    Check("project.schema.json", Plain(project, "game.json"));
    int i = 0;
    // Scenes come from the project's own list, while templates are not in it and are found by
    // walking the tree. Both use the scene schema.
    for (const BuildScene& s : p.scenes)
        Check("scene.schema.json", Plain(p.root / s.path, "scene" + std::to_string(i++) + ".json"));
    for (const auto& e : fs::recursive_directory_iterator(p.root))
        if (e.path().string().ends_with(".template.json"))
            Check("scene.schema.json", Plain(e.path(), "template" + std::to_string(i++) + ".json"));
    std::string out;
    EXPECT_EQ(Validate(out), 0) << out;
}

// Every JSON asset file of the demo validates against its kind's schema, generated from the
// registry as the loader's checks are.
TEST_F(SchemaTest, DemoAssetFilesValidate) {
    const fs::path demo = WAYMARK_SOURCE_DIR "/demo";
    int files = 0;
    for (const AssetKindInfo& k : AssetKinds::All()) {
        if (!k.schema) continue;
        // Named after the number of files queued so far: if the first kind matches three files,
        // the next schema is asset3. A kind without files leaves the number alone, and its schema
        // is overwritten, which is harmless because no queued pair refers to it.
        const std::string schema = "asset" + std::to_string(files) + ".schema.json";
        std::ofstream(dir / schema) << k.schema().dump();
        for (const auto& e : fs::recursive_directory_iterator(demo))
            for (const std::string& ending : k.extensions)
                if (e.path().string().ends_with(ending))
                    Check(schema, Plain(e.path(), "asset" + std::to_string(++files) + ".json"));
    }
    // Without this, a wrong folder or an empty registry would queue nothing and the test would
    // pass having checked nothing.
    EXPECT_GE(files, 20) << "materials, the mixer, bobbing and footstep files at least";
    std::string out;
    EXPECT_EQ(Validate(out), 0) << out;
}

// Calls to kept objects and an action named by the shorthand form are level data too.
TEST_F(SchemaTest, KeptTargetsAndShorthandsValidate) {
    const fs::path data = WAYMARK_SOURCE_DIR "/tests/data/loader";
    Check("scene.schema.json", Plain(data / "kept/scenes/Level.scene.json", "kept.json"));
    Check("scene.schema.json", Plain(data / "lint/scenes/Level.scene.json", "shorthand.json"));
    std::string out;
    EXPECT_EQ(Validate(out), 0) << out;
}

TEST_F(SchemaTest, RejectsMisspeltNamesAndWrongKinds) {
    // path is where the validator must place the problem. An unknown key is reported at the object
    // that holds it, a bad value at the key itself.
    struct Case {
        const char* json;
        const char* path;
    } cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "LevelManagr"}]}]})",
         "/objects/0/components/0/type"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LoadScene", "SceneNumberToLod": 1}]}]})",
         "/objects/0/components/0"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LoadScene", "SceneNumberToLoad": "x"}]}]})",
         "/objects/0/components/0/SceneNumberToLoad"},
        {R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})", "/objects/0"},
        {R"({"objects": [{"name": "A", "components": [{"type": "OnStart", "customEvent": [
            {"target": "A", "component": "LoadScene", "operation": "_LoadScen"}]}]}]})",
         "/objects/0/components/0/customEvent/0/operation"},
    };
    int i = 0;
    for (const Case& c : cases) {
        const fs::path f = dir / ("bad" + std::to_string(i++) + ".json");
        std::ofstream(f) << c.json;
        Check("scene.schema.json", f.string());
        // Each document is validated alone, so a problem in one case cannot satisfy the
        // expectation of another.
        std::string out;
        EXPECT_NE(Validate(out), 0) << c.json;
        EXPECT_NE(out.find(c.path), std::string::npos) << c.json << "\n" << out;
    }
}

}  // namespace
}  // namespace waymark::test
