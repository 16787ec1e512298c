#pragma once
// What the two camera-look components share: detaching the camera holder, making it chase the
// rig's camera position, and writing pitch and yaw into the head node and the player.

namespace waymark::game {

class PlayerControlerManager;

class CameraRig {
public:
    /// Detaches the manager's CameraHolder from its parent, keeping its world pose.
    static void DetachHolder(PlayerControlerManager& manager);
    /// Moves CameraHolder toward CameraPosition: position by smoothSpeed × 0.5 × dt of the
    /// distance, rotation by smoothSpeed × dt of the angle (each at most all of it).
    static void Follow(PlayerControlerManager& manager, float dt);
    /// Pitch on the head node about its local x axis; yaw on the player about the vertical.
    static void Apply(PlayerControlerManager& manager, float pitch, float yaw);
};

}  // namespace waymark::game
