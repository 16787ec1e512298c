#pragma once
// Placed in a level: when the level is opened on its own (no level manager yet, as when the game
// is started from it), routes the game through scene 0, which then comes back to this level.

#include "waymark/core/Component.h"

namespace waymark::game {

class LevelProtector : public Component {
public:
    void Awake() override;
};

}  // namespace waymark::game
