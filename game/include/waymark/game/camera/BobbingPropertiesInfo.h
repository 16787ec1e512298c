#pragma once
// A head bob data asset: the curve entries that play while the player is in one movement state.
// Several CameraHeadBob components can share one file (*.bobbing.json).

#include <cstdint>
#include <string_view>
#include <vector>

#include "waymark/core/Asset.h"
#include "waymark/game/camera/CurveProp.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark::game {

/// The movement state a head bob asset applies to; its name is compared with PlayerState.
enum class BobState : int32_t { Idle = 0, isWalking = 1, isRunning = 2 };
WAYMARK_ENUM_NAMES(BobState, {"Idle", 0}, {"isWalking", 1}, {"isRunning", 2})

/// The state's name text, as PlayerState spells it.
std::string_view BobStateName(BobState state);

class BobbingPropertiesInfo : public Asset {
public:
    static constexpr const char* kAssetKind = "bobbing properties";

    BobState SelectedState = BobState::Idle;
    /// Applied in order while the state holds.
    std::vector<CurveProp> CurveProps;
};

}  // namespace waymark::game
