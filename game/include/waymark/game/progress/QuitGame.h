#pragma once
// Quits the application when an event list calls Quit.

#include "waymark/core/Component.h"

namespace waymark::game {

class QuitGame : public Component {
public:
    void Quit();
};

}  // namespace waymark::game
