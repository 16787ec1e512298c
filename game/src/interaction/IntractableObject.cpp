/*
 * Links one usable object to the scene's IntractManager. Gaining focus makes it the manager's
 * currentObject and opens the zone, losing focus closes it, and a use comes back from the manager
 * through _Intract. With isIntractable off, these three calls do nothing. The highlight lists work
 * without a manager too.
 */
#include "waymark/game/interaction/IntractableObject.h"

#include "waymark/core/ComponentHelpers.h"
#include "waymark/game/interaction/IntractManager.h"

namespace waymark::game {

IntractManager* IntractableObject::manager() const {
    return manager_.Get();
}

void IntractableObject::Awake() {
    IntractManager* m = IntractManager::registered.Get();
    // The registered manager is taken only if it is active; otherwise FindPartner takes over.
    manager_ = m && m->isActiveAndEnabled() ? m : FindPartner<IntractManager>(*this, "manager");
}

void IntractableObject::OnDisable() {
    // A focused object that is deactivated or destroyed lets the manager go out of zone, so the
    // prompt does not stay up for an object that is gone.
    IntractManager* m = manager_.Get();
    // currentObject outlives focus, so being current does not prove the prompt is up; canIntract
    // below decides whether there is a zone to close.
    if (!m || m->currentObject.Get() != this) return;
    // Lists of a scene being unloaded are not raised: their targets are going too.
    if (m->canIntract) {
        if (m->object().scene().isLoaded())
            m->OutIntractZone();
        else
            m->canIntract = false;
        if (isIntractable && object().scene().isLoaded()) OnHighlightOff.Raise();
    }
    // Cleared even when no zone was open, so the manager keeps no reference to an object that is
    // switched off.
    m->currentObject.Reset();
}

void IntractableObject::EnterOnFocus() {
    if (!isIntractable) return;
    if (IntractManager* m = manager_.Get()) {
        // Set before OnIntractZone, so that lists raised by entering the zone already find this
        // object as current.
        m->currentObject = Ref<IntractableObject>(this);
        m->OnIntractZone();
    }
    OnHighlightOn.Raise();
}

void IntractableObject::ExitOnFocus() {
    if (!isIntractable) return;
    // currentObject is left in place: the closed zone alone makes the manager turn down further
    // uses.
    if (IntractManager* m = manager_.Get()) m->OutIntractZone();
    OnHighlightOff.Raise();
}

void IntractableObject::_Intract() {
    if (isIntractable) OnObjectIntract.Raise();
}

WAYMARK_COMPONENT(IntractableObject, "IntractableObject") {
    using O = IntractableObject;
    type.Summary(
        "A usable object: highlight lists on focus, a use list when used through the "
        "IntractManager.");
    type.Needs<IntractManager>(PartnerPlace::Scene, "manager");
    type.Field<&O::isIntractable>("isIntractable")
        .Doc("When false the object ignores focus and use entirely.");
    type.Field<&O::OnObjectIntract>("OnObjectIntract").Doc("Raised when the object is used.");
    type.Field<&O::OnHighlightOn>("OnHighlightOn").Doc("Raised when the object gains focus.");
    type.Field<&O::OnHighlightOff>("OnHighlightOff").Doc("Raised when the object loses focus.");
    type.Field<&O::UnFocusOnIntract>("UnFocusOnIntract")
        .Doc("A use also ends the zone: prompt hidden, canIntract off.");
    type.Operation<&O::_SetIntratable>("_SetIntratable")
        .Doc("Switches isIntractable; changes no focus state.");
    type.Operation<&O::EnterOnFocus>("EnterOnFocus").Doc("Gains focus (called by the rays).");
    type.Operation<&O::ExitOnFocus>("ExitOnFocus").Doc("Loses focus (called by the rays).");
    type.Operation<&O::_Intract>("_Intract").Doc("Raises OnObjectIntract when usable.");
}

}  // namespace waymark::game
