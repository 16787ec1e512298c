#pragma once
// Plays animation clips and drives the state machine of its own object from event lists: a
// clip by name on the clip player, the playback speed, trigger and bool parameters.

#include <string>

#include "waymark/anim/AnimParams.h"
#include "waymark/anim/AnimationClip.h"
#include "waymark/anim/ClipPlayer.h"
#include "waymark/core/Component.h"
#include "waymark/core/Ref.h"

namespace waymark::game {

class PlayAnimation : public Component {
public:
    void Awake() override;

    void _PlayAnimation(AnimationClip* clip);
    void _SetSpeed(float speed);
    void _SetAnimatorParamiterNameTrigger(std::string name);
    void _SetAnimatorParamiterNameBool(std::string name);

private:
    Ref<ClipPlayer> clipPlayer_;
    const AnimationClip* lastClip_ = nullptr;
    Ref<AnimParams> animator_;
};

}  // namespace waymark::game
