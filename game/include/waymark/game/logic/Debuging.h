#pragma once
// A log line for level logic: _Toggle writes DebugText to the diagnostic log.

#include <string>

#include "waymark/core/Component.h"

namespace waymark::game {

class Debuging : public Component {
public:
    void _Toggle();

    std::string DebugText;
};

}  // namespace waymark::game
