/*
 * Resolves the named element and starts a tween on it through the world's TweenSystem, with the
 * caller's getter and setter deciding which property moves.
 */
#include "waymark/game/ui/VisualElementTween.h"

#include "waymark/core/Log.h"

namespace waymark::game {

void VisualElementTween::Play(const char* componentName, Vec2 to, Vec2 (*get)(Component&),
                              void (*set)(Component&, Vec2)) {
    InterfaceDocument* doc = GetComponent<InterfaceDocument>();
    document = Ref<InterfaceDocument>(doc);
    rootElement = Ref<ScreenRect>(doc ? doc->root() : nullptr);
    ScreenRect* target = doc ? doc->Find(_name) : nullptr;
    targetElement = Ref<ScreenRect>(target);
    // A missing document and an unmatched name both end here, with the references above already
    // updated and neither event raised.
    if (!target) {
        Log::Error(Concat(componentName, ":_name : Is not valid."));
        return;
    }
    TweenSpec spec;
    spec.target = target;
    spec.get = get;
    spec.set = set;
    spec.to = to;
    spec.duration = _duration;
    spec.delay = _delay;
    spec.ease = _ease;
    // The event callbacks cast their argument to VisualElementTween, so they depend on receiving
    // this owner and not the target.
    spec.owner = this;
    spec.onBegin = +[](Component& c) { static_cast<VisualElementTween&>(c)._onStart.Raise(); };
    spec.onComplete =
        +[](Component& c) { static_cast<VisualElementTween&>(c)._onComplete.Raise(); };
    world().EnsureSystem<TweenSystem>().Start(world(), spec);
}

}  // namespace waymark::game
