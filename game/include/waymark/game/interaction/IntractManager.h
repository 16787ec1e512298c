#pragma once
// The scene's use manager: knows whether something usable is in focus and which object it is,
// raises the zone lists as focus comes and goes, and turns a use request into the focused
// object's use list. It reads no input itself: levels wire a key action or a button to _Intract.

#include "waymark/core/Component.h"
#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Ref.h"
#include "waymark/events/EventList.h"

namespace waymark::game {

class IntractableObject;

class IntractManager : public Component {
public:
    void Awake() override { registered.Register(*this); }
    void OnDestroy() override { registered.Unregister(*this); }
    void Start() override { OnExitZoneEvent.Raise(); }

    /// The scene's manager: the first one created wins.
    static inline FirstRegistered<IntractManager> registered;

    void OnIntractZone();
    void OutIntractZone();
    /// The use request.
    void _Intract();

    EventList OnEnterZoneEvent;
    EventList OnExitZoneEvent;
    bool canIntract = false;
    /// The object that most recently gained focus; kept when focus is lost.
    Ref<IntractableObject> currentObject;
};

}  // namespace waymark::game
