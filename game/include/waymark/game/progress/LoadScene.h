#pragma once
// An action that loads a scene of the build order by index in single mode, without going through
// the level manager.

#include <cstdint>

#include "waymark/core/Component.h"

namespace waymark::game {

class LoadScene : public Component {
public:
    /// Loads build index SceneNumberToLoad in single mode.
    void _LoadScene();

    int32_t SceneNumberToLoad = 0;
};

}  // namespace waymark::game
