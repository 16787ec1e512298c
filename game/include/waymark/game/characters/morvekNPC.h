#pragma once
// The talking character's gestures: each operation sets one bool parameter of the AnimParams on
// the character's own object, and the state machine asset decides what the character does with
// them. Dialog lines and interaction events call these from their event lists.

#include "waymark/core/Component.h"

namespace waymark {
class AnimParams;
}

namespace waymark::game {

class morvekNPC : public Component {
public:
    void Awake() override;
    void Start() override;

    /// Sets "Smile".
    void GetSmile(bool on) { Set("Smile", on); }
    /// Sets "HoldFrame".
    void _HoldFrame(bool on) { Set("HoldFrame", on); }
    /// Sets "Angry".
    void GetAngry(bool on) { Set("Angry", on); }
    /// Sets "HandsBehind".
    void HandsBehind(bool on) { Set("HandsBehind", on); }
    /// Sets "Toilet".
    void PointAtToilet(bool on) { Set("Toilet", on); }
    /// Sets "Talk" now and clears it `duration` seconds of game time later.
    void Talk(float duration);

    /// The character's state machine; always the one on this object once the level has started.
    Ref<AnimParams> animator;

private:
    void TakeAnimator();
    bool Set(const char* parameter, bool on);
    void stopTalking() { Set("Talk", false); }
};

}  // namespace waymark::game
