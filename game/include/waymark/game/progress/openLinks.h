#pragma once
// Opens a web link from level data with the system's handler (the browser). The text is handed
// over as it stands, as one argument, never through a shell; headless runs log it instead.

#include <string>

#include "waymark/core/Component.h"

namespace waymark::game {

class openLinks : public Component {
public:
    void OpenLink(const std::string& link);
};

}  // namespace waymark::game
