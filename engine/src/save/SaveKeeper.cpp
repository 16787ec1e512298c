/*
 * Loads the kept values from a save file on construction and writes them back once they differ
 * from the last snapshot. Read runs before the snapshot in written_ is taken, so loaded values do
 * not count as changes. WriteIfChanged compares against that snapshot and spaces its writes at
 * least half a second apart, unless told to write now, as the destructor does. KeepBetweenRuns
 * adds a keeper to a world when the project names a save file and a user folder is found.
 */
#include "waymark/save/SaveKeeper.h"

#include <fstream>
#include <sstream>

#include "waymark/core/Log.h"
#include "waymark/level/Json.h"
#include "waymark/level/ProjectFile.h"
#include "waymark/save/SaveFile.h"

namespace waymark {

namespace {
// A save file is a few hundred bytes; anything much larger is not one of ours.
constexpr uintmax_t kMaxSaveBytes = 1 << 20;
}  // namespace

SaveKeeper::SaveKeeper(std::filesystem::path file) : file_(std::move(file)) {
    Read();
    const auto& kept = KeptValues::All();
    // Slot i belongs to kept value i from here on, so the values have to be registered before a
    // keeper is made.
    written_.resize(kept.size());
    for (size_t i = 0; i < kept.size(); ++i)
        written_[i] = kept[i].Get();
}

void SaveKeeper::Read() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;  // a first run
    const std::string shown = file_.string();
    std::vector<std::string> problems;
    std::string text;
    if (std::string problem = FileProblem(file_); !problem.empty()) {
        problems.push_back(Concat(shown, ": ", problem));
    } else if (std::filesystem::file_size(file_, ec) > kMaxSaveBytes) {
        problems.push_back(Concat(shown, ": larger than ", kMaxSaveBytes, " bytes"));
    } else {
        std::ifstream in(file_, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        if (!in && !in.eof()) problems.push_back(Concat(shown, ": could not be read"));
        text = all.str();
    }
    const auto& kept = KeptValues::All();
    SavedValues saved;
    // Values are set only after the whole file has passed: one bad entry among ten leaves all ten
    // at their defaults.
    if (problems.empty() && ParseSaveFile(text, shown, kept, saved, problems)) {
        for (size_t i = 0; i < kept.size(); ++i)
            if (saved.present[i]) kept[i].Set(saved.values[i]);
        for (const std::string& name : saved.unknown)
            Log::Warning(Concat("Save file \"", shown, "\": no kept value is called \"", name,
                                "\"; it is left out"));
        return;
    }
    // Set aside rather than overwritten at the next save: a player or a designer may want to
    // see what went wrong with it.
    const std::filesystem::path aside = file_.string() + ".damaged";
    std::filesystem::rename(file_, aside, ec);
    for (const std::string& p : problems)
        Log::Error(Concat("Save file damaged: ", p));
    Log::Error(
        Concat("Save file \"", shown, "\" is ignored: the game starts from the defaults",
               ec ? std::string() : Concat(" (the file is kept as \"", aside.string(), "\")")));
}

SaveKeeper::~SaveKeeper() {
    WriteIfChanged(true);
}

void SaveKeeper::WriteIfChanged(bool now) {
    const auto& kept = KeptValues::All();
    for (size_t i = 0; i < kept.size(); ++i) {
        const double v = kept[i].Get();
        if (v != written_[i]) {
            // The snapshot moves on even if the write is put off, and pending_ remembers the debt.
            // A change 100 ms after the last write waits, and a call at 500 ms or later writes it
            // without a further change.
            written_[i] = v;
            pending_ = true;
        }
    }
    if (!pending_) return;
    const auto clock = std::chrono::steady_clock::now();
    if (!now && clock - lastWrite_ < std::chrono::milliseconds(500)) return;
    pending_ = false;
    lastWrite_ = clock;
    const Result written = WriteFileAtomically(file_, SaveFileText(kept));
    if (written) {
        // Forgotten on success, so the same reason is logged again if it returns later.
        lastError_.clear();
        return;
    }
    // Tried again at the next change; said once for each new reason.
    if (written.message() != lastError_)
        Log::Error(Concat("Save file not written: ", written.message()));
    lastError_ = written.message();
}

SaveKeeper* KeepBetweenRuns(World& world, const ProjectFile& project) {
    const PersistSettings& persist = project.settings.persist;
    if (persist.file.empty()) return nullptr;
    const ResultOf<std::filesystem::path> folder = UserDataFolder();
    if (!folder) {
        Log::Error(
            Concat("Saves last for this run only: no user data folder (", folder.message(), ")"));
        return nullptr;
    }
    // The constructor reads the file, so the kept values are already restored when this returns.
    return &world.AddSystem<SaveKeeper>(folder.value() / GameFolderName(project.settings) /
                                        persist.file);
}

}  // namespace waymark
