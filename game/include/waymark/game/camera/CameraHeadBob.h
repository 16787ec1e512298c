#pragma once
// On the player's camera rig: moves and turns the bob node with the curves of the state asset
// that matches the player's PlayerState (walking, running, standing). Camera shake turns a
// different node of the same rig.

#include <vector>

#include "waymark/core/Component.h"
#include "waymark/core/Math.h"
#include "waymark/core/Ref.h"
#include "waymark/game/camera/BobbingPropertiesInfo.h"
#include "waymark/game/camera/ComfortStrength.h"

namespace waymark::game {

class PlayerControlerManager;

class CameraHeadBob : public Component {
public:
    /// The bob node, whose local position and rotation the curves drive.
    Ref<SceneObject> cameraHeadBobPos;
    /// The state assets, in order.
    std::vector<BobbingPropertiesInfo*> bobbingPropertiesInfos;

    // Run-time state.
    Ref<PlayerControlerManager> playerManager;
    Vec3 restPosition{0.f};
    Quat restRotation = math::Identity();
    /// Game seconds since the component began; never reset.
    float bobTimer = 0.f;

    /// Comfort setting for every head bob: 0 (off) to 1 (as designed), for a settings slider.
    void _SetBobStrength(float strength);
    /// The strength in force: the player's choice, else the project's "comfort" "headBob".
    float BobStrength() const;

    /// The class-wide choice behind the comfort operations, for settings screens.
    static ComfortStrength& Comfort() { return strength_; }

    void Awake() override;
    void Update() override;

private:
    void applyBobbing(const BobbingPropertiesInfo& info, float strength);
    void applyPositionOffset(CurveAxis axis, float value);
    void applyRotationOffset(CurveAxis axis, float value);

    static inline ComfortStrength strength_{};
    bool ready_ = false;
};

}  // namespace waymark::game
