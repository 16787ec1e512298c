#pragma once
// Makes a character (with a NavAgent) chase the player every frame until GoBack, after which it
// comes to rest where it is, for good.

#include "waymark/core/Component.h"

namespace waymark {
class NavAgent;
}

namespace waymark::game {

class morvekChaseAI : public Component {
public:
    void Awake() override;
    void Update() override;

    /// From now on the destination is the character's own position.
    void GoBack() { goingBack = true; }

    Ref<SceneObject> player;
    bool goingBack = false;

private:
    Ref<NavAgent> agent_;
};

}  // namespace waymark::game
