#include "waymark/game/logic/CountDown.h"

namespace waymark::game {

namespace {
// remainingTime is a float that frame times are taken from one by one; their rounding must not
// hold the timer back a frame (2 s in steps of 0.02 s would otherwise fire on frame 101).
constexpr float kTimerSlack = 1e-5f;
}  // namespace

void CouldDown::_ResetTimer() {
    isRunning = false;
    remainingTime = TimeDelay;
}

void CouldDown::Tick(float dt) {
    if (!isRunning) return;
    remainingTime -= dt;
    if (remainingTime > kTimerSlack) return;
    // The list runs first; stopping afterwards means a list that restarts this timer leaves it
    // stopped. Time beyond zero is not carried over.
    customEvent.Raise();
    isRunning = false;
    remainingTime = TimeDelay;
}

WAYMARK_COMPONENT(CouldDown, "CouldDown") {
    type.Summary(
        "A timer: raises a list once a fixed delay of game time has passed after it is started.");
    type.Field<&CouldDown::TimeDelay>("TimeDelay").Doc("The delay in seconds.");
    type.Field<&CouldDown::customEvent>("customEvent")
        .Doc("Raised when the countdown reaches zero.");
    type.Field<&CouldDown::remainingTime>("remainingTime")
        .Hidden()
        .Doc("Seconds left until the timer fires.");
    type.Field<&CouldDown::isRunning>("isRunning").Hidden().Doc("Whether the countdown advances.");
    type.Operation<&CouldDown::_StartTimer>("_StartTimer")
        .Doc("Starts the countdown; a running timer simply continues.");
    type.Operation<&CouldDown::_ResetTimer>("_ResetTimer")
        .Doc("Stops the countdown and sets the remaining time back to TimeDelay.");
}

}  // namespace waymark::game
