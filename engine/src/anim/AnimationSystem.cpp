#include "waymark/anim/AnimationSystem.h"

#include "waymark/anim/AimConstraint.h"
#include "waymark/anim/AnimParams.h"
#include "waymark/anim/ClipPlayer.h"
#include "waymark/anim/Model.h"

namespace waymark {

void AnimationSystem::OnLateUpdate(World& world) {
    Advance(world.time().deltaTime);
}

void AnimationSystem::Advance(float dt) {
    // By index: a step may disable a component, which takes it out of its list.
    for (size_t i = 0; i < players_.size(); ++i)
        players_[i]->Advance(dt);
    for (size_t i = 0; i < machines_.size(); ++i)
        machines_[i]->Advance(dt);
    for (size_t i = 0; i < aims_.size(); ++i)
        aims_[i]->Apply();
    for (size_t i = 0; i < skinned_.size(); ++i)
        skinned_[i]->UpdateSkins();
}

}  // namespace waymark
