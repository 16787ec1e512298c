#pragma once
// Keeps a game's kept values (KeptValues.h) in its save file between runs: the file is read
// once when the game opens, before the first scene, and written at the end of every frame in
// which a value changed. A damaged file is reported, set aside as FILE.damaged and ignored: the
// game starts from the defaults. A file that cannot be written is reported and tried again at
// the next change.

#include <filesystem>
#include <string>
#include <vector>

#include "waymark/core/World.h"

namespace waymark {

struct ProjectFile;

class SaveKeeper : public WorldSystem {
public:
    /// Reads `file` (when it exists) into the kept values.
    explicit SaveKeeper(std::filesystem::path file);
    /// The save file on disk.
    const std::filesystem::path& file() const { return file_; }
    /// Writes the file now when a value differs from what was last written or read.
    void WriteIfChanged();

    void OnEndFrame(World&) override { WriteIfChanged(); }

private:
    void Read();
    std::filesystem::path file_;
    std::vector<double> written_;
    std::string lastError_;
};

/// Puts a SaveKeeper on `world` when the project's "persist" names a file; null (after an
/// error line when the user's data folder is unknown) when values live for the run only.
SaveKeeper* KeepBetweenRuns(World& world, const ProjectFile& project);

}  // namespace waymark
