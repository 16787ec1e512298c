#include "waymark/game/logic/CountDown.h"

namespace waymark::game {

void CouldDown::_ResetTimer() {
    isRunning = false;
    remainingTime = TimeDelay;
}

void CouldDown::Update() {
    if (!isRunning) return;
    remainingTime -= time().deltaTime;
    if (remainingTime > 0.f) return;
    // The list runs first; stopping afterwards means a list that restarts this timer leaves it
    // stopped. Time beyond zero is not carried over.
    customEvent.Raise();
    isRunning = false;
    remainingTime = TimeDelay;
}

WAYMARK_COMPONENT(CouldDown, "CouldDown") {
    type.Field<&CouldDown::TimeDelay>("TimeDelay");
    type.Field<&CouldDown::customEvent>("customEvent");
    type.Field<&CouldDown::remainingTime>("remainingTime").Hidden();
    type.Field<&CouldDown::isRunning>("isRunning").Hidden();
    type.Operation<&CouldDown::_StartTimer>("_StartTimer");
    type.Operation<&CouldDown::_ResetTimer>("_ResetTimer");
}

}  // namespace waymark::game
