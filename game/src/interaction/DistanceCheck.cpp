#include "waymark/game/interaction/DistanceCheck.h"

#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"

namespace waymark::game {

void DistanceCheck::Update() {
    SceneObject* t = target.Get();
    if (!t) return;
    distance = glm::distance(transform().position(), t->transform().position());
    if (distance > distanceThreshold && isInside) {
        onOutOfDistance.Raise();
        isInside = false;
        Log::Info("onOutOfDistance");
    } else if (distance <= distanceThreshold && !isInside) {
        onEnterDistance.Raise();
        isInside = true;
        Log::Info("onEnterDistance");
    }
}

WAYMARK_COMPONENT(DistanceCheck, "DistanceCheck") {
    type.Field<&DistanceCheck::target>("target");
    type.Field<&DistanceCheck::distanceThreshold>("distanceThreshold");
    type.Field<&DistanceCheck::onOutOfDistance>("onOutOfDistance");
    type.Field<&DistanceCheck::onEnterDistance>("onEnterDistance");
    type.Field<&DistanceCheck::distance>("distance");
    type.Field<&DistanceCheck::isInside>("isInside").Hidden();
}

}  // namespace waymark::game
