/*
 * Turns kept values into JSON text and back, replaces a file on disk by way of a temporary one
 * beside it, and works out where a user's saves belong. ParseSaveFile fills a SavedValues and a
 * list of problems but never touches the kept values, so its caller can refuse a damaged file as a
 * whole. SaveFileText is its counterpart and writes the layout it expects. UserDataFolder and
 * GameFolderName supply the parts of the path.
 */
#include "waymark/save/SaveFile.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#else
#include <fstream>
#endif

#include <nlohmann/json.hpp>

#include "waymark/core/Log.h"
#include "waymark/core/ProjectSettings.h"
#include "waymark/level/Json.h"
#include "waymark/level/PersistSetting.h"

namespace waymark {

namespace {

constexpr int kFormat = 1;

// The value of `v` for `k`, or false when it is not of k's type or outside its range.
bool ReadValue(const Json& v, const KeptValue& k, double& out) {
    double d = 0.0;
    // The call to read comes first because it sets d. The finite test is needed since a NaN makes
    // both range comparisons false and would pass them.
    if (!k.read(v, d) || !std::isfinite(d) || d < k.min || d > k.max) return false;
    out = d;
    return true;
}

}  // namespace

bool ParseSaveFile(std::string_view text, const std::string& shown,
                   const std::vector<KeptValue>& kept, SavedValues& out,
                   std::vector<std::string>& problems) {
    out = SavedValues{};
    // Both lists run parallel to kept: index i means the same entry in all three.
    out.present.assign(kept.size(), false);
    out.values.assign(kept.size(), 0.0);
    // The caller's list may already hold problems, so success means that it has not grown, not
    // that it is empty.
    const size_t before = problems.size();
    LevelReport report;
    std::optional<Json> doc = ParseLevelJson(text, shown, report);
    if (!doc) {
        for (const std::string& line : report.Lines())
            problems.push_back(line);
        if (problems.size() == before) problems.push_back(shown + ": not JSON");
        return false;
    }
    if (!doc->is_object()) {
        problems.push_back(Concat(shown, ": expected an object, got ", DescribeJsonValue(*doc)));
        return false;
    }
    // A wrong or missing format number is noted without leaving, so bad values are listed in the
    // same pass. The count at the end still makes the result false.
    auto format = doc->find("waymarkSave");
    if (format == doc->end() || !format->is_number_integer()) {
        problems.push_back(Concat(shown, ": missing \"waymarkSave\": ", kFormat));
    } else if (format->get<int64_t>() != kFormat) {
        problems.push_back(Concat(shown, ": /waymarkSave: expected ", kFormat,
                                  " (a save file of another version), got ", format->dump()));
    }
    auto values = doc->find("values");
    if (values == doc->end() || !values->is_object()) {
        problems.push_back(Concat(shown, ": /values: expected an object of kept values, got ",
                                  values == doc->end() ? "nothing" : DescribeJsonValue(*values)));
        return false;
    }
    for (const auto& [name, v] : values->items()) {
        size_t i = 0;
        while (i < kept.size() && kept[i].name != name)
            ++i;
        // A name that is not registered is no problem: it is handed back in unknown, and the other
        // values still load.
        if (i == kept.size()) {
            out.unknown.push_back(name);
            continue;
        }
        double d = 0.0;
        if (!ReadValue(v, kept[i], d)) {
            // A bool leaves the range out, so the text reads "expected true or false, got 3" with
            // no "from 0 to 1".
            problems.push_back(Concat(
                shown, ": /values/", PointerToken(name), ": expected ", kept[i].expected,
                kept[i].ranged ? Concat(" from ", kept[i].min, " to ", kept[i].max) : std::string(),
                ", got ", v.dump()));
            continue;
        }
        out.present[i] = true;
        out.values[i] = d;
    }
    return problems.size() == before;
}

std::string SaveFileText(const std::vector<KeptValue>& kept) {
    Json values = Json::object();
    // The write function restores the JSON type: an integer 7 is stored as 7, not 7.0, which its
    // read function would refuse.
    for (const KeptValue& k : kept)
        k.write(k.Get(), values[k.name]);
    Json doc = {{"waymarkSave", kFormat}, {"values", values}};
    return doc.dump(2) + "\n";
}

Result WriteFileAtomically(const std::filesystem::path& file, std::string_view text) {
    std::error_code ec;
    if (file.has_parent_path()) {
        // A folder that is already there is no error here.
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            return Result::Fail(Concat("cannot make the folder \"", file.parent_path().string(),
                                       "\": ", ec.message()));
        }
    }
#ifndef _WIN32
    // The temporary file carries the process id, so two copies of a game never write into the
    // same one.
    const std::filesystem::path tmp =
        file.string() + Concat(".", static_cast<long>(::getpid()), ".tmp");
    // O_TRUNC empties a file that an earlier process with the same id may have left behind.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return Result::Fail(Concat("cannot write \"", tmp.string(), "\": ", std::strerror(errno)));
    }
    auto fail = [&](const char* what) {
        Result r = Result::Fail(Concat(what, " \"", tmp.string(), "\": ", std::strerror(errno)));
        ::close(fd);
        ::unlink(tmp.c_str());
        return r;
    };
    size_t done = 0;
    while (done < text.size()) {
        // A write may take fewer bytes than asked: if 600 of 1000 are taken, the next call starts
        // at byte 600 and asks for 400. After EINTR the same range is tried again.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail("cannot write");
        done += static_cast<size_t>(n);
    }
    // On disk before the rename: otherwise a crash could leave the new name on an empty file.
    if (::fsync(fd) != 0) return fail("cannot flush");
    // Each reason is read from errno before the clean-up can change it.
    if (::close(fd) != 0) {
        // The fail helper is not used here because it would close the descriptor a second time.
        Result r =
            Result::Fail(Concat("cannot close \"", tmp.string(), "\": ", std::strerror(errno)));
        ::unlink(tmp.c_str());
        return r;
    }
    // On POSIX the rename replaces an existing target in one step, so a reader finds either the
    // whole old file or the whole new one.
    if (std::rename(tmp.c_str(), file.c_str()) != 0) {
        Result r = Result::Fail(Concat("cannot rename \"", tmp.string(), "\" to \"", file.string(),
                                       "\": ", std::strerror(errno)));
        ::unlink(tmp.c_str());
        return r;
    }
    // The rename itself lives in the folder: flush it too, so it survives a power cut.
    const std::string folder = file.has_parent_path() ? file.parent_path().string() : ".";
    // The new file is already in place, so a folder that cannot be opened or flushed does not turn
    // the result into a failure.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return Result::Ok();
#else
    const std::filesystem::path tmp = file.string() + ".tmp";
    {
        // The surrounding block closes the stream before the rename, which Windows normally
        // refuses for a file that is still open.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Buffered bytes may leave the program only here, so the stream is tested after the flush.
        out.flush();
        if (!out) {
            return Result::Fail(Concat("cannot write \"", tmp.string(), "\""));
        }
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        return Result::Fail(Concat("cannot rename \"", tmp.string(), "\": ", ec.message()));
    }
    return Result::Ok();
#endif
}

ResultOf<std::filesystem::path> UserDataFolder() {
    auto env = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        return v ? std::string(v) : std::string();
    };
#if defined(_WIN32)
    if (std::string appData = env("APPDATA"); !appData.empty())
        return std::filesystem::path(appData);
    return Result::Fail("APPDATA is not set");
#else
#if !defined(__APPLE__)
    // A relative XDG_DATA_HOME is to be ignored, as the base directory rules say.
    if (std::string xdg = env("XDG_DATA_HOME"); !xdg.empty() && xdg[0] == '/')
        return std::filesystem::path(xdg);
#endif
    std::string home = env("HOME");
    if (home.empty() || home[0] != '/')
        return Result::Fail("neither XDG_DATA_HOME nor HOME names a folder");
#if defined(__APPLE__)
    return std::filesystem::path(home) / "Library" / "Application Support";
#else
    return std::filesystem::path(home) / ".local" / "share";
#endif
#endif
}

std::string GameFolderName(const ProjectSettings& settings) {
    if (!settings.persist.folder.empty()) return settings.persist.folder;
    std::string name;
    for (char c : settings.title) {
        // Bytes from 0x80 up are kept, so UTF-8 letters stay whole, and the unsigned cast keeps
        // isalnum within its defined range. "My Game: Part 2?" becomes "My Game Part 2".
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == ' ' || c == '-' || c == '_' || c == '.' || u >= 0x80) name += c;
    }
    // Spaces and dots go from both ends in turn: "..Hero. " first becomes "Hero. " and then
    // "Hero".
    while (!name.empty() && (name.front() == ' ' || name.front() == '.'))
        name.erase(0, 1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '.'))
        name.pop_back();
    // The limit counts bytes, so a title in a multi-byte script reaches it with fewer letters.
    if (name.size() > 128 || !PlainFileNameProblem(name).empty()) return "Waymark game";
    return name;
}

}  // namespace waymark
