/*
 * Scales a named interface element to _to, once, when the component starts. A scale already has
 * two parts, so the Vec2 values pass through Play and the accessors without any packing, and x and
 * y can have different ends. Start applies _from first if asked to, and Play does the rest.
 */
#include "waymark/game/ui/VisualElementScale.h"

namespace waymark::game {

void VisualElementScale::Start() {
    // Takes effect immediately rather than after _delay. With _from (0, 0) and _to (1, 1) the
    // element is shrunk to nothing during the wait and then grows to its normal size; without the
    // flag it keeps its present scale until the tween moves it.
    if (_initOnStart)
        if (InterfaceDocument* doc = GetComponent<InterfaceDocument>())
            if (ScreenRect* e = doc->Find(_name)) InterfaceDocument::SetScale(*e, _from);
    Play(
        "VisualElementScale", _to,
        +[](Component& c) { return InterfaceDocument::Scale(static_cast<ScreenRect&>(c)); },
        +[](Component& c, Vec2 v) { InterfaceDocument::SetScale(static_cast<ScreenRect&>(c), v); });
}

WAYMARK_COMPONENT(VisualElementScale, "VisualElementScale") {
    type.Summary("Tweens the scale of a named interface element once, when the component starts.");
    type.Field<&VisualElementScale::_name>("_name").Doc(
        "Name of the interface element to animate.");
    type.Field<&VisualElementScale::_from>("_from").Doc(
        "Start scale (x, y), applied only when _initOnStart is set.");
    type.Field<&VisualElementScale::_to>("_to").Doc("End scale (x, y).");
    type.Field<&VisualElementScale::_duration>("_duration").Range(0.01, 10)
        .Doc("Tween length in seconds (0.01 to 10).");
    type.Field<&VisualElementScale::_delay>("_delay").Range(0, 100).Doc(
        "Seconds before the tween begins (0 to 100).");
    type.Field<&VisualElementScale::_ease>("_ease").Doc("Easing of the tween.");
    type.Field<&VisualElementScale::_initOnStart>("_initOnStart")
        .Doc("Put the element at _from when the component starts.");
    type.Field<&VisualElementScale::_onStart>("_onStart")
        .Doc("Raised when the tween begins, after the delay.");
    type.Field<&VisualElementScale::_onComplete>("_onComplete")
        .Doc("Raised when the tween reaches _to.");
    type.Field<&VisualElementScale::document>("document")
        .Hidden()
        .Doc("The interface document on the same object.");
    type.Field<&VisualElementScale::rootElement>("rootElement")
        .Hidden()
        .Doc("The document's root element.");
    // Empty after Start when the object has no document or _name matches nothing in it; no tween
    // is started in either case.
    type.Field<&VisualElementScale::targetElement>("targetElement")
        .Hidden()
        .Doc("The element found by _name.");
}

}  // namespace waymark::game
