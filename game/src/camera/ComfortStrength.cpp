#include "waymark/game/camera/ComfortStrength.h"

#include <algorithm>
#include <cmath>

namespace waymark::game {

void ComfortStrength::Set(float strength) {
    // Off is the safe reading of a broken slider value for someone prone to motion sickness.
    *chosen_ = std::isnan(strength) ? 0.f : std::clamp(strength, 0.f, 1.f);
}

}  // namespace waymark::game
