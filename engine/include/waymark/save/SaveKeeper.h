#pragma once
// Keeps a game's kept values (KeptValues.h) in its save file between runs: the file is read
// once when the game opens, before the first scene, and written at the end of a frame in which a
// value changed: at once, or half a second after the last write while values keep changing (a
// dragged slider must not flush the disk every frame), and when the game ends. A damaged file is
// reported, set aside as FILE.damaged and ignored: the game starts from the defaults. A file that
// cannot be written is reported and tried again at the next change.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "waymark/core/World.h"

namespace waymark {

struct ProjectFile;

class SaveKeeper : public WorldSystem {
public:
    static constexpr SystemOrder kOrder{SystemPhase::Scenes, 20};
    /// Reads `file` (when it exists) into the kept values.
    explicit SaveKeeper(std::filesystem::path file);
    /// Writes what has not been written yet.
    ~SaveKeeper() override;
    /// The save file on disk.
    const std::filesystem::path& file() const { return file_; }
    /// Writes the file when a value differs from what was last written or read, and the last
    /// write is half a second ago (or `now` is set).
    void WriteIfChanged(bool now = false);

    void OnEndFrame(World&) override { WriteIfChanged(); }

private:
    void Read();
    std::filesystem::path file_;
    std::vector<double> written_;
    std::string lastError_;
    bool pending_ = false;
    std::chrono::steady_clock::time_point lastWrite_{};
};

/// Puts a SaveKeeper on `world` when the project's "persist" names a file; null (after an
/// error line when the user's data folder is unknown) when values live for the run only.
SaveKeeper* KeepBetweenRuns(World& world, const ProjectFile& project);

}  // namespace waymark
