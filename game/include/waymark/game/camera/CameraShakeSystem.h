#pragma once
// On the player's camera rig: turns the shake pivot through the rotational shakes that event
// lists ask for by ID. Only the pivot's local rotation changes; a shake ends with the pivot at
// the identity rotation exactly.

#include <cstdint>
#include <vector>

#include "waymark/core/Component.h"
#include "waymark/core/Math.h"
#include "waymark/core/Ref.h"
#include "waymark/game/camera/ComfortStrength.h"
#include "waymark/game/camera/ShakeProperties.h"

namespace waymark::game {

class CameraShakeSystem : public Component {
public:
    /// Plays every entry whose shakeID is `id`, replacing any shake in progress.
    void Shake(int32_t id);

    /// Comfort setting for every camera shake: 0 (off) to 1 (as designed), for a settings slider.
    void _SetShakeStrength(float strength);
    /// The strength in force: the player's choice, else the project's "comfort" "cameraShake".
    float ShakeStrength() const;

    /// The class-wide choice behind the comfort operations, for settings screens.
    static ComfortStrength& Comfort() { return strength_; }

    void Awake() override;

    /// The shake entries, in designer order.
    std::vector<ShakeProperties> shakeList;
    /// The shake pivot, whose local rotation the shake drives.
    Ref<SceneObject> cameraShakeTransform;
    /// What the pivot is set to when a shake ends: the identity.
    Quat restRotation = math::Identity();
    /// The shake in progress, if any.
    RoutineHandle shakeRoutine;

    /// A turn of `degrees` about the pivot's local X, Y or Z axis; identity for any other value.
    static Quat axisRotation(ShakeAxis axis, float degrees);

private:
    Routine runShakes(std::vector<uint32_t> shakes);
    void resetRotation();

    static inline ComfortStrength strength_{};
};

}  // namespace waymark::game
