/*
 * Gates use requests by two pieces of state: currentObject, which IntractableObject sets when it
 * gains focus, and canIntract, which the zone methods switch. Losing focus through ExitOnFocus
 * clears only canIntract, so currentObject may still name the last object; a use needs both.
 */
#include "waymark/game/interaction/IntractManager.h"

#include "waymark/game/interaction/IntractableObject.h"

namespace waymark::game {

void IntractManager::OnIntractZone() {
    // The flag is set before the list runs, so a listener that calls _Intract at once is not
    // turned away by it.
    canIntract = true;
    OnEnterZoneEvent.Raise();
}

void IntractManager::OutIntractZone() {
    canIntract = false;
    OnExitZoneEvent.Raise();
}

void IntractManager::_Intract() {
    IntractableObject* object = currentObject.Get();
    if (!canIntract || !object) return;
    object->_Intract();
    // The use list may have destroyed the object (the destroy waits for the end of the frame)
    // or cleared the reference: read the flag afresh.
    object = currentObject.Get();
    // Ending the zone here does not reset the FocusTracker, so a ray resting on the object does
    // not reopen it; the ray has to leave and come back. That leaving calls OutIntractZone, which
    // raises the exit list a second time.
    if (object && object->UnFocusOnIntract) {
        OnExitZoneEvent.Raise();
        canIntract = false;
    }
}

WAYMARK_COMPONENT(IntractManager, "IntractManager") {
    type.AwakesFirst();
    using M = IntractManager;
    type.Summary(
        "The scene's use manager: tracks the focused usable object, raises the zone lists for "
        "the use prompt and passes use requests to the focused object.");
    type.Field<&M::OnEnterZoneEvent>("OnEnterZoneEvent")
        .Doc("Raised when a usable object gains focus (show the use prompt).");
    type.Field<&M::OnExitZoneEvent>("OnExitZoneEvent")
        .Doc(
            "Raised when focus is lost, once before the first frame, and after using an object "
            "with UnFocusOnIntract.");
    type.Field<&M::canIntract>("canIntract").Hidden().Doc("A usable object is in focus.");
    type.Field<&M::currentObject>("currentObject")
        .Hidden()
        .Doc("The object that most recently gained focus.");
    type.Operation<&M::_Intract>("_Intract").Doc("Uses the focused object.");
    type.Operation<&M::OnIntractZone>("OnIntractZone")
        .Doc("Enters the zone: canIntract on, enter list.");
    type.Operation<&M::OutIntractZone>("OutIntractZone")
        .Doc("Leaves the zone: canIntract off, exit list.");
}

}  // namespace waymark::game
