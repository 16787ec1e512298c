#pragma once
// What the fuzz targets share. Readers that take a file are given the input as a file in a
// scratch project folder, made once per process, that links the demo's and the test data's
// folders in, so that references in the seeds (materials, templates) resolve.

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace waymark::fuzz {

namespace fs = std::filesystem;

inline void RemoveScratch();

inline const fs::path& Scratch() {
    static const fs::path root = [] {
        // In memory where there is such a folder: rewriting a file on disk for every input
        // costs more than reading it.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm")
                                                               : fs::temp_directory_path();
        // Named after the process; libFuzzer may end without running exit handlers, so the
        // folders of processes that are gone are removed here.
        const std::string prefix = "waymark-fuzz-";
        for (const auto& entry : fs::directory_iterator(base, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) != 0) continue;
            const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
            if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
                fs::remove_all(entry.path(), ec);
        }
        const std::string dir = (base / (prefix + std::to_string(getpid()))).string();
        fs::remove_all(dir, ec);
        if (!fs::create_directory(dir, ec)) std::abort();
        for (const char* from : {WAYMARK_SOURCE_DIR "/demo", WAYMARK_SOURCE_DIR "/tests/data"})
            for (const auto& entry : fs::directory_iterator(from, ec))
                if (entry.is_directory())
                    fs::create_directory_symlink(entry.path(), fs::path(dir) / entry.path().filename(),
                                                 ec);  // the demo's folder wins a clash
        fs::create_directory(fs::path(dir) / "fuzz", ec);
        std::atexit(RemoveScratch);
        return fs::path(dir);
    }();
    return root;
}

// remove_all removes the links, not the folders they point to.
inline void RemoveScratch() {
    std::error_code ec;
    fs::remove_all(Scratch(), ec);
}

/// Writes the input to `relative` in the scratch folder and returns its full path.
inline fs::path WriteInput(const std::string& relative, const uint8_t* data, size_t size) {
    fs::path file = Scratch() / relative;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}

}  // namespace waymark::fuzz
