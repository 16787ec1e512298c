/*
 * Describes one floor surface as a data file that pairs step sounds with the materials they belong
 * to. PlayerFootstepAudioManager compares targetMaterials with the floor's material name and then
 * draws from audioClips.
 */
#include "waymark/game/audio/PlayerAudioInfoScriptableObject.h"

#include "waymark/audio/SoundClip.h"
#include "waymark/level/DataAsset.h"
#include "waymark/render/Material.h"

namespace waymark::game {

WAYMARK_STRUCT(PlayerAudioInfoScriptableObject, "PlayerAudioInfoScriptableObject") {
    type.File("footstep files, `*.footsteps.json`");
    type.Field<&PlayerAudioInfoScriptableObject::audioClips>("audioClips")
        .Doc("The surface's step sounds (sound clip files); each step picks one at random.");
    type.Field<&PlayerAudioInfoScriptableObject::targetMaterials>("targetMaterials")
        .Doc("The floor materials (material files) that count as this surface, matched by name.");
}

WAYMARK_DATA_ASSET(PlayerAudioInfoScriptableObject, {".footsteps.json"});

}  // namespace waymark::game
