/*
 * Links one movement state to a list of curve entries, loaded from a data file, and supplies the
 * text form of that state. CameraHeadBob compares this text with the player's state string to
 * decide which assets apply.
 */
#include "waymark/game/camera/BobbingPropertiesInfo.h"

#include "waymark/level/DataAsset.h"

namespace waymark::game {

// The returned spellings are compared with PlayerState character by character, so renaming one
// here silently stops its assets from matching.
std::string_view BobStateName(BobState state) {
    switch (state) {
        case BobState::Idle:
            return "Idle";
        case BobState::isWalking:
            return "isWalking";
        case BobState::isRunning:
            return "isRunning";
    }
    // Reached only by a value outside the three enumerators.
    return "";
}

WAYMARK_STRUCT(BobbingPropertiesInfo, "BobbingPropertiesInfo") {
    type.File("head-bob files, `*.bobbing.json`");
    type.Field<&BobbingPropertiesInfo::SelectedState>("SelectedState")
        .Doc("The movement state this asset applies to: Idle, isWalking or isRunning.");
    type.Field<&BobbingPropertiesInfo::CurveProps>("CurveProps")
        .Doc("The curve entries applied, in order, while that state holds.");
}

WAYMARK_DATA_ASSET(BobbingPropertiesInfo, {".bobbing.json"});

}  // namespace waymark::game
