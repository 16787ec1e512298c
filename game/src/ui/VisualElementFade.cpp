/*
 * Fades a named element of an interface document to a set opacity, once. Awake makes sure the
 * object has a document, Start can first put the element at _from, and Play then looks the element
 * up and starts the tween. Play works on Vec2 values, so the single opacity number travels in x
 * while y stays 0.
 */
#include "waymark/game/ui/VisualElementFade.h"

#include "waymark/core/SceneObject.h"

namespace waymark::game {

void VisualElementFade::Awake() {
    // The fade cannot exist without a document on its object: one is added when missing.
    if (!GetComponent<InterfaceDocument>()) object().AddComponent<InterfaceDocument>();
}

void VisualElementFade::Start() {
    // Must come before Play, which is given an end value and a getter but no start value. With
    // _from 0 and _to 1 the element is made transparent at once and stays so through _delay;
    // without the flag the fade begins from the opacity the element already has. A missing
    // document or element is passed over silently here because Play reports it.
    if (_initOnStart)
        if (InterfaceDocument* doc = GetComponent<InterfaceDocument>())
            if (ScreenRect* e = doc->Find(_name)) InterfaceDocument::SetOpacity(*e, _from);
    Play(
        "VisualElementFade", Vec2(_to, 0.f),
        +[](Component& c) {
            // The cast holds because Play sets the tween's target to the ScreenRect it found. The
            // leading + turns the lambda into the plain function pointer that Play takes, so it
            // cannot capture anything.
            return Vec2(InterfaceDocument::Opacity(static_cast<ScreenRect&>(c)), 0.f);
        },
        +[](Component& c, Vec2 v) {
            InterfaceDocument::SetOpacity(static_cast<ScreenRect&>(c), v.x);
        });
}

WAYMARK_COMPONENT(VisualElementFade, "VisualElementFade") {
    type.Summary(
        "Tweens the opacity of a named interface element once, when the component starts.");
    type.Field<&VisualElementFade::_name>("_name").Doc("Name of the interface element to animate.");
    type.Field<&VisualElementFade::_from>("_from").Range(0, 1).Doc(
        "Start opacity (0 to 1), applied only when _initOnStart is set.");
    type.Field<&VisualElementFade::_to>("_to").Range(0, 1).Doc("End opacity (0 to 1).");
    type.Field<&VisualElementFade::_duration>("_duration").Range(0.01, 10)
        .Doc("Tween length in seconds (0.01 to 10).");
    type.Field<&VisualElementFade::_delay>("_delay").Range(0, 100).Doc(
        "Seconds before the tween begins (0 to 100).");
    type.Field<&VisualElementFade::_ease>("_ease").Doc("Easing of the tween.");
    type.Field<&VisualElementFade::_initOnStart>("_initOnStart")
        .Doc("Put the element at _from when the component starts.");
    type.Field<&VisualElementFade::_onStart>("_onStart")
        .Doc("Raised when the tween begins, after the delay.");
    type.Field<&VisualElementFade::_onComplete>("_onComplete")
        .Doc("Raised when the tween reaches _to.");
    type.Field<&VisualElementFade::document>("document")
        .Hidden()
        .Doc("The interface document on the same object.");
    type.Field<&VisualElementFade::rootElement>("rootElement")
        .Hidden()
        .Doc("The document's root element.");
    type.Field<&VisualElementFade::targetElement>("targetElement")
        .Hidden()
        .Doc("The element found by _name.");
}

}  // namespace waymark::game
