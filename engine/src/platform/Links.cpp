/*
 * Opens links through one replaceable handler and looks for programs in the folders of PATH. With
 * no handler set, Open logs the link and reports success; otherwise the handler's result decides,
 * and a failure is logged as a warning.
 */
#include "waymark/platform/Links.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "waymark/core/Log.h"

namespace waymark {

bool Links::Open(std::string_view url) {
    const std::string text(url);
    if (!handler_) {
        Log::Info(Concat("Would open link: ", text));
        return true;
    }
    std::string error;
    if (handler_(text, &error)) return true;
    Log::Warning(Concat("cannot open link ", text, ": ", error));
    return false;
}

bool Links::ProgramOnPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    if (!path || program.empty() || program.find('/') != std::string_view::npos) return false;
    std::string_view folders(path);
    while (!folders.empty()) {
        const size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        // Without a colon this was the last entry, so the rest becomes empty and ends the loop.
        // "/bin::/opt" yields "/bin", an empty entry that is skipped, then "/opt".
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
        if (folder.empty()) continue;  // the current folder never counts
        const std::filesystem::path file = std::filesystem::path(folder) / program;
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec) && access(file.c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

Links::Handler Links::SetHandler(Handler handler) {
    Handler old = handler_;
    handler_ = handler;
    return old;
}

}  // namespace waymark
