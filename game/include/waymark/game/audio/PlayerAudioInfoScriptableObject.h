#pragma once
// A footstep surface data asset (*.footsteps.json): the step sounds of one kind of ground and
// the floor materials that count as it. Shared by reference between footstep components.

#include <vector>

#include "waymark/core/Asset.h"

namespace waymark {
class Material;
class SoundClip;
}  // namespace waymark

namespace waymark::game {

class PlayerAudioInfoScriptableObject : public Asset {
public:
    static constexpr const char* kAssetKind = "player audio info";

    /// The surface's step sounds; one is picked at random per step.
    std::vector<SoundClip*> audioClips;
    /// The ground materials that count as this surface; only their names are compared.
    std::vector<Material*> targetMaterials;
};

}  // namespace waymark::game
