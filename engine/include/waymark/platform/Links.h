#pragma once
// Opening links with the system's handler. The text goes to the handler as it stands, as one
// argument (SDL_OpenURL in a window), never through a shell. With no handler installed (headless
// runs and tests) the link is only logged: "Would open link: TEXT". A link the handler cannot open
// is one warning: "cannot open link TEXT: REASON".

#include <string>
#include <string_view>

namespace waymark {

class Links {
public:
    /// Opens `url` with the system's handler; false with a message in `error` when it cannot.
    using Handler = bool (*)(const std::string& url, std::string* error);

    /// Hands `url` to the installed handler, or logs it when there is none; false (after a
    /// warning) when the handler could not open it.
    static bool Open(std::string_view url);
    /// Installs the handler (nullptr for none: log only). Returns the one it replaces.
    static Handler SetHandler(Handler handler);
    static Handler handler() { return handler_; }
    /// Whether an executable file `program` lies in one of the folders of PATH.
    static bool ProgramOnPath(std::string_view program);

private:
    static inline Handler handler_ = nullptr;
};

}  // namespace waymark
