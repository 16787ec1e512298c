#pragma once
// Lets a dialog line make a character play its talking animation for a while: Talk sets a bool
// parameter of the character's AnimParams and clears it again that many seconds later.

#include <string>

#include "waymark/core/Component.h"

namespace waymark {
class AnimParams;
}

namespace waymark::game {

class TalkingNPC : public Component {
public:
    /// Plays the talking animation for `duration` seconds of game time.
    void Talk(float duration);

    std::string TalkAnimationBoolName;
    Ref<AnimParams> NPCAnimator;

private:
    void stopTalking();
    bool SetTalking(bool talking);
};

}  // namespace waymark::game
