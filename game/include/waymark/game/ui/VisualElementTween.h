#pragma once
// What VisualElementFade, VisualElementRotation and VisualElementScale share: on start, find the
// named element of the interface document on the same object and play one tween of one of its
// inline style properties, raising _onStart when the tween begins and _onComplete when it ends.

#include <string>

#include "waymark/core/Component.h"
#include "waymark/core/Math.h"
#include "waymark/core/Ref.h"
#include "waymark/events/EventList.h"
#include "waymark/tween/TweenSystem.h"
#include "waymark/ui/InterfaceDocument.h"
#include "waymark/ui/ScreenRect.h"

namespace waymark::game {

class VisualElementTween : public Component {
public:
    std::string _name;
    float _duration = 0.f;
    float _delay = 0.f;
    EaseKind _ease = EaseKind::Linear;
    bool _initOnStart = false;
    EventList _onStart;
    EventList _onComplete;
    Ref<InterfaceDocument> document;
    Ref<ScreenRect> rootElement;
    Ref<ScreenRect> targetElement;

protected:
    /// Finds the element (logging "NAME:_name : Is not valid." when there is none) and, when
    /// found, starts a tween of it to `to` through `get` and `set`.
    void Play(const char* componentName, Vec2 to, Vec2 (*get)(Component&),
              void (*set)(Component&, Vec2));
};

}  // namespace waymark::game
