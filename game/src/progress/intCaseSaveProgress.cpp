/*
 * Carries an IntCases router's number to and from a kept slot. Loading copies savedIntNum into the
 * router and runs its cases; saving copies the router's intNo the other way. A load therefore
 * overwrites a number that changed in the router since the last save. Both directions get the
 * router through one lookup that reports a missing reference, after which the operation ends with
 * the slot untouched.
 */
#include "waymark/game/progress/intCaseSaveProgress.h"

#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Log.h"
#include "waymark/save/KeptValues.h"

namespace waymark::game {

IntCases* intCaseSaveProgress::Router(const char* operation) {
    IntCases* router = _IntCases.Get();
    if (!router) ConfigError(*this, "_IntCases", Concat("is not set (", operation, ")"));
    return router;
}

void intCaseSaveProgress::_LoadProgress() {
    IntCases* router = Router("_LoadProgress");
    if (!router) return;
    if (router->intNo != *savedIntNum) {
        router->intNo = *savedIntNum;
        Log::Info(Concat(object().name(), " / ", *savedIntNum));
    }
    // Runs even when the numbers already agree. With 3 saved and 0 in the router, intNo becomes 3,
    // a line is logged and runCases(3) follows; with 0 in both, nothing is logged but runCases(0)
    // is still called.
    router->runCases(router->intNo);
}

void intCaseSaveProgress::_SaveProgress() {
    IntCases* router = Router("_SaveProgress");
    if (!router) return;
    // An equal number ends the save here, so saving the same value again adds no log line.
    if (router->intNo == *savedIntNum) return;
    savedIntNum = router->intNo;
    Log::Info(Concat(object().name(), " / ", *savedIntNum));
}

// Between runs too, when the project keeps saves.
WAYMARK_KEPT_VALUE("intCaseSaveProgress.savedIntNum", intCaseSaveProgress::savedIntNum);

WAYMARK_COMPONENT(intCaseSaveProgress, "intCaseSaveProgress") {
    type.AwakesLast();
    type.Summary(
        "Beside an IntCases: keeps its number for the run of the application across scene loads, "
        "and restores it and replays its cases when created.");
    type.Field<&intCaseSaveProgress::_IntCases>("_IntCases")
        .Required()
        .Doc("The router whose intNo is saved and restored.");
    type.Operation<&intCaseSaveProgress::_SaveProgress>("_SaveProgress")
        .Doc("Stores the router's intNo in the shared slot.");
    type.Operation<&intCaseSaveProgress::_LoadProgress>("_LoadProgress")
        .Doc("Restores the saved number into the router and runs its cases for it.");
    type.Operation<&intCaseSaveProgress::_ResetItems>("_ResetItems")
        .Doc("Clears the saved number to 0.");
}

}  // namespace waymark::game
