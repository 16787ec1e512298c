#pragma once
// The save file that keeps a game's kept values between runs, and where it lives:
//
//     {"waymarkSave": 1, "values": {"SaveSystem.saveNo": 2, "SettingsSystem.Audio": 35.5}}
//
// It is always replaced whole (a temporary file written, flushed to disk and renamed over it),
// so a crash while saving leaves the old file or the new one, never a part of either. A file
// that cannot be read back as a whole is damaged: none of it is taken.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "waymark/core/Result.h"
#include "waymark/save/KeptValues.h"

namespace waymark {

struct ProjectSettings;

/// What a save file holds: for each of `kept` (same order) whether it was there and its value.
struct SavedValues {
    std::vector<bool> present;
    std::vector<double> values;
    /// Names in the file that no value of this game has (ignored; a later version may have them).
    std::vector<std::string> unknown;
};

/// Reads the text of a save file (`shown` names it in messages). False, with every problem in
/// `problems`, when it is damaged: not JSON, cut short, not the layout above, a value of the
/// wrong kind or out of its range.
bool ParseSaveFile(std::string_view text, const std::string& shown,
                   const std::vector<KeptValue>& kept, SavedValues& out,
                   std::vector<std::string>& problems);
/// The text of a save file holding the current values of `kept`.
std::string SaveFileText(const std::vector<KeptValue>& kept);

/// Replaces `file` by `text` atomically (write a temporary file beside it, flush it to disk,
/// rename it over `file`); fails with the reason when it could not, leaving `file` as it was.
Result WriteFileAtomically(const std::filesystem::path& file, std::string_view text);

/// The user's data folder: $XDG_DATA_HOME when it is an absolute path, else ~/.local/share
/// (on Windows %APPDATA%, on macOS ~/Library/Application Support); fails when the
/// environment names none.
ResultOf<std::filesystem::path> UserDataFolder();
/// The game's folder name inside it: the project's "persist" "folder", else its title with
/// what a file name cannot hold left out, else "Waymark game".
std::string GameFolderName(const ProjectSettings& settings);

}  // namespace waymark
