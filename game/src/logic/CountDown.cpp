#include "waymark/game/logic/CountDown.h"

namespace waymark::game {

void CouldDown::_ResetTimer() {
    TimerState& s = countdown();
    s.isRunning = false;
    s.remainingTime = TimeDelay;
}

void CouldDown::Tick(float) {
    // The list runs first; stopping afterwards means a list that restarts this timer leaves it
    // stopped. Time beyond zero is not carried over. The list may enable other timers, which
    // moves the batch's table: the countdown is looked up again after it.
    if (!TimerState::Due(countdown())) return;
    customEvent.Raise();
    TimerState& s = countdown();
    s.isRunning = false;
    s.remainingTime = TimeDelay;
}

WAYMARK_COMPONENT(CouldDown, "CouldDown") {
    type.Summary(
        "A timer: raises a list once a fixed delay of game time has passed after it is started.");
    type.Field<&CouldDown::TimeDelay>("TimeDelay").Doc("The delay in seconds.");
    type.Field<&CouldDown::customEvent>("customEvent")
        .Doc("Raised when the countdown reaches zero.");
    type.PackedField<&CouldDown::timer, &TimerState::remainingTime>("remainingTime")
        .Hidden()
        .Doc("Seconds left until the timer fires.");
    type.PackedField<&CouldDown::timer, &TimerState::isRunning>("isRunning")
        .Hidden()
        .Doc("Whether the countdown advances.");
    type.PackedTick<&CouldDown::timer, &TimerState::Advance>();
    type.Operation<&CouldDown::_StartTimer>("_StartTimer")
        .Doc("Starts the countdown; a running timer simply continues.");
    type.Operation<&CouldDown::_ResetTimer>("_ResetTimer")
        .Doc("Stops the countdown and sets the remaining time back to TimeDelay.");
}

}  // namespace waymark::game
