#pragma once
// Runs the built `waymark` program in a shell, as a designer would, and keeps what it printed
// (standard output and error together) and its exit status.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace waymark::test {

struct WaymarkRun {
    int status = -1;
    std::string output;
    bool Has(const std::string& s) const { return output.find(s) != std::string::npos; }
};

/// A shell command run to its end, with what it printed (standard error included).
inline WaymarkRun RunCommand(const std::string& command) {
    WaymarkRun r;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        r.output.append(buf, n);
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

/// `waymark ARGS` run from the source folder with the offscreen video driver (screenshots need
/// no display).
inline WaymarkRun RunWaymark(const std::string& args) {
    return RunCommand("cd '" WAYMARK_SOURCE_DIR "' && SDL_VIDEODRIVER=offscreen '" WAYMARK_BINARY_DIR
                      "/apps/waymark/waymark' " + args);
}

}  // namespace waymark::test
