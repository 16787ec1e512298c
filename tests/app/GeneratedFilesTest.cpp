// Files the repository ships that the command generates (the component reference, the JSON
// Schemas) stay in step with the registry, and the programs that do not draw link no GL.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace waymark::test {
namespace {

namespace fs = std::filesystem;

const std::string kHeadless = WAYMARK_BINARY_DIR "/apps/waymark/waymark-headless";

// Runs a shell command and returns its standard output and standard error as one text, so a failed
// assertion can print the reason. The shell splits the words, so paths go in single quotes. If the
// pipe cannot be opened, the text is empty and *status keeps its old value, which is why the tests
// start it at -1.
std::string Output(const std::string& cmd, int* status = nullptr) {
    std::string out;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    int raw = pclose(p);
    // A program ended by a signal has no exit code; -1 keeps that apart from success.
    if (status) *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

// A file that cannot be opened reads as an empty text, so a missing committed file shows up as a
// difference.
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first line where two texts part, for a message a merge can act on.
std::string FirstDifference(const std::string& want, const std::string& got) {
    std::istringstream a(want), b(got);
    std::string la, lb;
    for (int line = 1;; ++line) {
        // Both reads happen before either result is tested, which keeps the two texts on the same
        // line number.
        bool ea = !std::getline(a, la), eb = !std::getline(b, lb);
        if (ea && eb) return "";
        // When one text is the start of the other, the one that ran out is shown as "(end)".
        if (ea != eb || la != lb)
            return "line " + std::to_string(line) + ":\n  committed: " + (ea ? "(end)" : la) +
                   "\n  generated: " + (eb ? "(end)" : lb);
    }
}

TEST(GeneratedFilesTest, ComponentReferenceIsInStepWithTheRegistry) {
    int status = -1;
    const std::string generated = Output("'" + kHeadless + "' docs", &status);
    ASSERT_EQ(status, 0) << generated;
    std::string gaps;
    std::istringstream lines(generated);
    std::string heading, line;
    while (std::getline(lines, line)) {
        // The last heading seen names the component for the gaps below it.
        if (line.starts_with("## ")) heading = line.substr(3);
        if (line.find("(no description)") != std::string::npos)
            gaps += "\n  " + heading + ": " + line;
    }
    EXPECT_TRUE(gaps.empty()) << "registrations without a description (.Doc / Summary):" << gaps;
    const std::string committed = Read(WAYMARK_SOURCE_DIR "/docs/components.md");
    // Comparing inside EXPECT_TRUE keeps a failure from printing both whole documents.
    EXPECT_TRUE(committed == generated)
        << "docs/components.md is out of step with the registry; regenerate it with\n"
           "  build/release/apps/waymark/waymark-headless docs --write docs/components.md\n"
        << FirstDifference(committed, generated);
}

TEST(GeneratedFilesTest, ShippedSchemasAreInStepWithTheRegistry) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const fs::path dir =
        fs::temp_directory_path() / ("waymark-schemas-" + std::to_string(getpid()));
    int status = -1;
    const std::string out =
        Output("'" + kHeadless + "' schema --write '" + dir.string() + "'", &status);
    ASSERT_EQ(status, 0) << out;
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        ++files;
        const fs::path shipped = fs::path(WAYMARK_SOURCE_DIR) / "schema" / e.path().filename();
        const std::string committed = Read(shipped), generated = Read(e.path());
        EXPECT_TRUE(committed == generated)
            << "schema/" << e.path().filename().string()
            << " is out of step with the registry; regenerate with\n"
               "  build/release/apps/waymark/waymark-headless schema --write schema\n"
            << FirstDifference(committed, generated);
    }
    fs::remove_all(dir);
    // Without a minimum count, an empty directory would pass, since the loop would compare
    // nothing.
    EXPECT_GE(files, 3) << "project, scene and material schemas";
}

// The GL libraries a program may pull in (SDL's own libwayland-egl shim is not one of them).
std::string GlLibraries(const std::string& program) {
    const std::string libs = Output("ldd '" + program + "'");
    std::string found;
    for (const char* name :
         {"libGL.so", "libGLX", "libEGL.so", "libOpenGL", "libGLdispatch", "libepoxy"})
        if (libs.find(name) != std::string::npos) found += std::string(" ") + name;
    // A listing without libc means ldd gave no usable answer. Returning a text then makes the
    // "links no GL" check fail instead of passing on an empty result.
    return libs.find("libc.so") == std::string::npos ? "(ldd failed: " + libs + ")" : found;
}

TEST(GeneratedFilesTest, ProgramsThatDoNotDrawLinkNoGl) {
    for (const std::string& program :
         {kHeadless, std::string(WAYMARK_BINARY_DIR "/tests/test_logic")})
        EXPECT_EQ(GlLibraries(program), "") << program;
    // The full command draws (play, --screenshot), and does link the backend.
    EXPECT_NE(GlLibraries(WAYMARK_BINARY_DIR "/apps/waymark/waymark"), "");
}

}  // namespace
}  // namespace waymark::test
