#include "waymark/game/logic/RandomCountDown.h"

#include "waymark/core/Random.h"

namespace waymark::game {

void RandomCountDown::_StartTimer() {
    // With the bounds the wrong way round the delay is drawn between them all the same.
    TimerState& s = countdown();
    s.remainingTime = Random::Global().Range(minTime, maxTime);
    s.isRunning = true;
}

void RandomCountDown::Tick(float) {
    // The list may start this timer again (with a fresh delay) or enable others, which moves
    // the batch's table: the countdown is looked up again after it. Stopping afterwards leaves
    // a timer restarted by its own list stopped, as before.
    if (!TimerState::Due(countdown())) return;
    customEvent.Raise();
    countdown().isRunning = false;
}

WAYMARK_COMPONENT(RandomCountDown, "RandomCountDown") {
    type.Summary(
        "A timer: raises a list once a random delay of game time has passed after it is started.");
    type.Field<&RandomCountDown::minTime>("minTime").Doc("Lower bound of the delay in seconds.");
    type.Field<&RandomCountDown::maxTime>("maxTime").Doc("Upper bound of the delay in seconds.");
    type.Field<&RandomCountDown::customEvent>("customEvent")
        .Doc("Raised when the countdown reaches zero.");
    type.PackedField<&RandomCountDown::timer, &TimerState::remainingTime>("remainingTime")
        .Hidden()
        .Doc("Seconds left until the timer fires.");
    type.PackedField<&RandomCountDown::timer, &TimerState::isRunning>("isRunning")
        .Hidden()
        .Doc("Whether the countdown advances.");
    type.PackedTick<&RandomCountDown::timer, &TimerState::Advance>();
    type.Operation<&RandomCountDown::_StartTimer>("_StartTimer")
        .Doc("Draws a delay from minTime to maxTime and starts over with it.");
    type.Operation<&RandomCountDown::_ResetTimer>("_ResetTimer")
        .Doc("Stops the countdown; the next start draws a fresh delay.");
}

}  // namespace waymark::game
