/*
 * Builds one line of the form "place (object) [what]: message", dropping each empty part with its
 * brackets and space. When just the message is given, it stands alone without the colon.
 */
#include "waymark/core/ProblemLine.h"

namespace waymark {

std::string ProblemLine(std::string_view place, std::string_view object, std::string_view what,
                        std::string_view message) {
    std::string line;
    // The 8 covers the added characters: " (", ")", " [", "]" and ": ".
    line.reserve(place.size() + object.size() + what.size() + message.size() + 8);
    line += place;
    if (!object.empty()) {
        if (!line.empty()) line += ' ';
        line += '(';
        line += object;
        line += ')';
    }
    if (!what.empty()) {
        if (!line.empty()) line += ' ';
        line += '[';
        line += what;
        line += ']';
    }
    line += line.empty() ? "" : ": ";
    line += message;
    return line;
}

}  // namespace waymark
