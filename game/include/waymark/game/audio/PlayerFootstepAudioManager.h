#pragma once
// On the player: plays footsteps through the SoundSource of its object. A ray straight down finds
// the floor's material; the surface asset listing it gives the sounds; the player's movement
// state gives the time between steps, and a landing plays a step at once.

#include <string>
#include <vector>

#include "waymark/core/Component.h"
#include "waymark/core/LayerMask.h"
#include "waymark/core/Ref.h"
#include "waymark/game/audio/PlayerAudioInfoScriptableObject.h"

namespace waymark {
class SoundSource;
}

namespace waymark::game {

class PlayerControlerManager;

class PlayerFootstepAudioManager : public Component {
public:
    /// The surfaces, in order; the last one listing the floor's material is used.
    std::vector<PlayerAudioInfoScriptableObject*> playerAudioInfo;
    /// Seconds between steps while crouching, walking and running.
    float CrouchingFrequency = 0.f;
    float walkingFrequency = 0.f;
    float RunningFrequency = 0.f;
    /// Length of the downward ground ray, and the layers it can hit.
    float groundCheckDistance = 0.f;
    LayerMask GroundLayer;

    // Run-time state.
    Ref<SoundSource> footstepSource;
    float stepInterval = 0.f;
    std::string groundMaterialName;
    PlayerAudioInfoScriptableObject* currentSurface = nullptr;
    Ref<PlayerControlerManager> playerManager;

    void Awake() override;
    void Update() override;

private:
    void detectGround();
    void updateStepInterval();
    void selectSurface();
    bool matchesGround(const PlayerAudioInfoScriptableObject& asset) const;
    void playFootstep();
    Routine stepLoop();

    bool ready_ = false;
    bool looping_ = false;
};

}  // namespace waymark::game
