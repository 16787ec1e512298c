/*
 * Turns a named interface element to the angle _to, once, when the component starts. Start
 * optionally applies _from and then leaves the lookup, the timing and the events to Play,
 * supplying only the functions that read and write a rotation. With no document on the object,
 * Play logs an error and no tween starts.
 */
#include "waymark/game/ui/VisualElementRotation.h"

namespace waymark::game {

void VisualElementRotation::Start() {
    // Applied before Play so that the getter finds the new angle: with _from 90 and _to 0 the
    // element turns back from 90 degrees, whatever angle it had before.
    if (_initOnStart)
        if (InterfaceDocument* doc = GetComponent<InterfaceDocument>())
            if (ScreenRect* e = doc->Find(_name)) InterfaceDocument::SetRotation(*e, _from);
    // The angle goes in x, with y unused at 0. It is handed over as given, without wrapping: a _to
    // of 360 is passed on as 360, not as 0.
    Play(
        "VisualElementRotation", Vec2(_to, 0.f),
        +[](Component& c) {
            return Vec2(InterfaceDocument::Rotation(static_cast<ScreenRect&>(c)), 0.f);
        },
        +[](Component& c, Vec2 v) {
            InterfaceDocument::SetRotation(static_cast<ScreenRect&>(c), v.x);
        });
}

WAYMARK_COMPONENT(VisualElementRotation, "VisualElementRotation") {
    type.Summary(
        "Tweens the rotation of a named interface element once, when the component starts.");
    type.Field<&VisualElementRotation::_name>("_name").Doc(
        "Name of the interface element to animate.");
    type.Field<&VisualElementRotation::_from>("_from").Doc(
        "Start angle in degrees, applied only when _initOnStart is set.");
    type.Field<&VisualElementRotation::_to>("_to").Doc("End angle in degrees.");
    type.Field<&VisualElementRotation::_duration>("_duration").Range(0.01, 10)
        .Doc("Tween length in seconds (0.01 to 10).");
    type.Field<&VisualElementRotation::_delay>("_delay").Range(0, 100).Doc(
        "Seconds before the tween begins (0 to 100).");
    type.Field<&VisualElementRotation::_ease>("_ease").Doc("Easing of the tween.");
    type.Field<&VisualElementRotation::_initOnStart>("_initOnStart")
        .Doc("Put the element at _from when the component starts.");
    type.Field<&VisualElementRotation::_onStart>("_onStart")
        .Doc("Raised when the tween begins, after the delay.");
    type.Field<&VisualElementRotation::_onComplete>("_onComplete")
        .Doc("Raised when the tween reaches _to.");
    // Play overwrites this reference and the two below it on each call, so a value put in them
    // earlier does not last past Start.
    type.Field<&VisualElementRotation::document>("document")
        .Hidden()
        .Doc("The interface document on the same object.");
    type.Field<&VisualElementRotation::rootElement>("rootElement")
        .Hidden()
        .Doc("The document's root element.");
    type.Field<&VisualElementRotation::targetElement>("targetElement")
        .Hidden()
        .Doc("The element found by _name.");
}

}  // namespace waymark::game
