#pragma once
// A copy of a project folder in a fresh temporary folder, for tests that change level files
// while a game runs (hot reload) or keep files between runs (saves). Removed with the fixture.

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace waymark::test {

class ProjectCopy {
public:
    /// Copies `from` (a folder) to a new temporary folder.
    explicit ProjectCopy(const std::filesystem::path& from) {
        static std::atomic<int> count{0};
        root_ = std::filesystem::temp_directory_path() /
                ("waymark-project-" + std::to_string(getpid()) + "-" + std::to_string(count++));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        std::filesystem::copy(from, root_, std::filesystem::copy_options::recursive);
    }
    ~ProjectCopy() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ProjectCopy(const ProjectCopy&) = delete;
    ProjectCopy& operator=(const ProjectCopy&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path operator/(const std::string& rel) const { return root_ / rel; }

    /// Replaces a file of the copy, its time moved on a second so that a change is seen however
    /// coarse the file system's clock is.
    void Write(const std::string& rel, const std::string& text) const {
        const auto file = root_ / rel;
        std::filesystem::create_directories(file.parent_path());
        std::error_code ec;
        const auto before = std::filesystem::last_write_time(file, ec);
        { std::ofstream(file, std::ios::binary | std::ios::trunc) << text; }
        const auto now = std::filesystem::last_write_time(file);
        std::filesystem::last_write_time(
            file, (ec ? now : std::max(now, before)) + std::chrono::seconds(1));
    }
    std::string Read(const std::string& rel) const {
        std::ifstream in(root_ / rel, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::filesystem::path root_;
};

}  // namespace waymark::test
