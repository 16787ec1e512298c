#pragma once
// A player's comfort choice for one kind of camera motion (head bob, shakes): how strongly the
// camera moves by itself, from 0 (off) to 1 (as designed). Until a settings control sets it,
// the project's "comfort" strength holds. Kept for the whole run, like the other settings.

#include "waymark/core/ClassWide.h"

namespace waymark::game {

class ComfortStrength {
public:
    /// The strength in force: the player's choice, else `projectStrength`.
    float Get(float projectStrength) const { return *chosen_ < 0.f ? projectStrength : *chosen_; }
    /// The player's choice, held within 0 to 1; a value that is not a number turns it off.
    void Set(float strength);

    /// The stored choice (below 0: none), kept between runs with the other settings.
    ClassWide<float>& stored() { return chosen_; }

private:
    ClassWide<float> chosen_{-1.f};  // below 0: not chosen yet
};

}  // namespace waymark::game
