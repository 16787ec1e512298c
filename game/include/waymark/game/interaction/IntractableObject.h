#pragma once
// A usable object: raises its highlight lists as a ray's focus comes and goes, and its use list
// when the manager passes it a use request.

#include "waymark/core/Component.h"
#include "waymark/core/Ref.h"
#include "waymark/events/EventList.h"

namespace waymark::game {

class IntractManager;

class IntractableObject : public Component {
public:
    void Awake() override;
    void OnDisable() override;

    void _SetIntratable(bool value) { isIntractable = value; }
    void EnterOnFocus();
    void ExitOnFocus();
    void _Intract();

    bool isIntractable = false;
    EventList OnObjectIntract;
    EventList OnHighlightOn;
    EventList OnHighlightOff;
    bool UnFocusOnIntract = false;

    IntractManager* manager() const;

private:
    Ref<IntractManager> manager_;
};

}  // namespace waymark::game
