#include "waymark/game/logic/RandomCountDown.h"

#include "waymark/core/Random.h"

namespace waymark::game {

namespace {
// remainingTime is a float that frame times are taken from one by one; their rounding must not
// hold the timer back a frame (2 s in steps of 0.02 s would otherwise fire on frame 101).
constexpr float kTimerSlack = 1e-5f;
}  // namespace

void RandomCountDown::_StartTimer() {
    // With the bounds the wrong way round the delay is drawn between them all the same.
    remainingTime = Random::Global().Range(minTime, maxTime);
    isRunning = true;
}

void RandomCountDown::Update() {
    if (!isRunning) return;
    remainingTime -= time().deltaTime;
    if (remainingTime > kTimerSlack) return;
    customEvent.Raise();
    isRunning = false;
}

WAYMARK_COMPONENT(RandomCountDown, "RandomCountDown") {
    type.Field<&RandomCountDown::minTime>("minTime");
    type.Field<&RandomCountDown::maxTime>("maxTime");
    type.Field<&RandomCountDown::customEvent>("customEvent");
    type.Field<&RandomCountDown::remainingTime>("remainingTime").Hidden();
    type.Field<&RandomCountDown::isRunning>("isRunning").Hidden();
    type.Operation<&RandomCountDown::_StartTimer>("_StartTimer");
    type.Operation<&RandomCountDown::_ResetTimer>("_ResetTimer");
}

}  // namespace waymark::game
