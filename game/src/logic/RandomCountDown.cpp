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

void RandomCountDown::Tick(float dt) {
    if (!isRunning) return;
    remainingTime -= dt;
    if (remainingTime > kTimerSlack) return;
    customEvent.Raise();
    isRunning = false;
}

WAYMARK_COMPONENT(RandomCountDown, "RandomCountDown") {
    type.Summary(
        "A timer: raises a list once a random delay of game time has passed after it is started.");
    type.Field<&RandomCountDown::minTime>("minTime").Doc("Lower bound of the delay in seconds.");
    type.Field<&RandomCountDown::maxTime>("maxTime").Doc("Upper bound of the delay in seconds.");
    type.Field<&RandomCountDown::customEvent>("customEvent")
        .Doc("Raised when the countdown reaches zero.");
    type.Field<&RandomCountDown::remainingTime>("remainingTime")
        .Hidden()
        .Doc("Seconds left until the timer fires.");
    type.Field<&RandomCountDown::isRunning>("isRunning")
        .Hidden()
        .Doc("Whether the countdown advances.");
    type.Operation<&RandomCountDown::_StartTimer>("_StartTimer")
        .Doc("Draws a delay from minTime to maxTime and starts over with it.");
    type.Operation<&RandomCountDown::_ResetTimer>("_ResetTimer")
        .Doc("Stops the countdown; the next start draws a fresh delay.");
}

}  // namespace waymark::game
