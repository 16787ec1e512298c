#pragma once
// A project folder of its own for one test, in the system's temporary folder: write files into
// it, load one as an asset (or as the project file) and read the problems the way `waymark lint`
// prints them, "file:line:col /pointer: message".
//
//     AssetFolder folder;
//     folder.Write("a.material.json", R"({"color": [1e39, 0, 0]})");
//     EXPECT_EQ(folder.LoadProblems("material", "a.material.json").front(), "a.material...");

// Header-only, so that test programs which do not load levels need not link the loader.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "waymark/core/Log.h"
#include "waymark/core/ProjectSettings.h"
#include "waymark/level/AssetStore.h"
#include "waymark/level/ProjectFile.h"

namespace waymark::test {

class AssetFolder {
public:
    AssetFolder() {
        static std::atomic<int> count{0};
        root_ = std::filesystem::temp_directory_path() /
                Concat("waymark-assets-", ::getpid(), "-", count++);
        std::filesystem::create_directories(root_);
        store_ = std::make_unique<AssetStore>(root_, &settings_);
    }
    ~AssetFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }
    AssetStore& store() { return *store_; }

    /// Writes `text` to `path` (relative to the folder), making its folders.
    void Write(const std::string& path, std::string_view text) {
        const auto file = root_ / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    /// Copies a file of the repository (relative to its root) into the folder.
    void Copy(const std::string& from, const std::string& to) {
        const auto file = root_ / to;
        std::filesystem::create_directories(file.parent_path());
        std::filesystem::copy_file(std::filesystem::path(WAYMARK_SOURCE_DIR) / from, file,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    /// Loads the asset of `kind` at `path`, as a scene's reference ("scene.json" /x) would.
    Asset* Load(std::string_view kind, const std::string& path) {
        report_ = {};
        return store_->Load(kind, path, report_, "scene.json", "/x");
    }
    /// The problems of loading it, placed; the scene's line about the failed reference left out.
    std::vector<std::string> LoadProblems(std::string_view kind, const std::string& path) {
        Load(kind, path);
        std::vector<std::string> out;
        for (std::string& line : report_.PlacedLines(root_))
            if (!line.starts_with("scene.json")) out.push_back(std::move(line));
        return out;
    }

    /// Loads `path` as the project file; its problems, placed.
    std::vector<std::string> ProjectProblems(const std::string& path, ProjectFile& out) {
        report_ = {};
        LoadProjectFile(root_ / path, out, report_);
        std::vector<std::string> lines = report_.PlacedLines(root_);
        // The project file is named by its path on disk: show it relative to the folder.
        const std::string prefix = (root_ / "").string();
        for (std::string& line : lines)
            if (line.starts_with(prefix)) line.erase(0, prefix.size());
        return lines;
    }

    const LevelReport& report() const { return report_; }

private:
    std::filesystem::path root_;
    ProjectSettings settings_;
    std::unique_ptr<AssetStore> store_;
    LevelReport report_;
};

}  // namespace waymark::test
