/*
 * Passes a link string unchanged to the platform layer's Links::Open, and registers that call as
 * an operation named OpenLink.
 */
#include "waymark/game/progress/openLinks.h"

#include "waymark/platform/Links.h"

namespace waymark::game {

void openLinks::OpenLink(const std::string& link) {
    Links::Open(link);
}

WAYMARK_COMPONENT(openLinks, "openLinks") {
    type.Summary("Opens a web link with the system's handler.");
    type.Operation<&openLinks::OpenLink>("OpenLink")
        .Doc("Asks the system to open the link given as the entry's text.");
}

}  // namespace waymark::game
