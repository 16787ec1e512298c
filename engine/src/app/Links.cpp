/*
 * Passes links to an installed handler, and without one only logs the link and reports success.
 */
#include "waymark/app/Links.h"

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
    Log::Error(Concat("cannot open link ", text, ": ", error));
    return false;
}

Links::Handler Links::SetHandler(Handler handler) {
    // The former handler is returned so that the caller can put it back later.
    Handler old = handler_;
    handler_ = handler;
    return old;
}

}  // namespace waymark
