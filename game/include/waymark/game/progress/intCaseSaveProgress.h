#pragma once
// Keeps the stage number of an IntCases router for the run of the application: saved where the
// level says, restored (and its cases replayed) when the level is created again.

#include <cstdint>

#include "waymark/core/ClassWide.h"
#include "waymark/core/Component.h"
#include "waymark/game/logic/IntCases.h"

namespace waymark::game {

class intCaseSaveProgress : public Component {
public:
    /// Stores the router's intNo, when it differs from the saved one.
    void _SaveProgress();
    /// Restores the saved number into the router, then replays the router's cases for it.
    void _LoadProgress();
    /// Clears the saved number to 0.
    void _ResetItems() { savedIntNum = 0; }

    void Awake() override { _LoadProgress(); }

    /// The saved stage number, one slot shared by every saver for the run of the application.
    static inline ClassWide<int32_t> savedIntNum{0};

    Ref<IntCases> _IntCases;

private:
    IntCases* Router(const char* operation);
};

}  // namespace waymark::game
