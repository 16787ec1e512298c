#include "waymark/game/interaction/Trigger.h"

namespace waymark::game {

void Trigger::Report(Collider& other, EventList& list) {
    if (targetTag.empty()) {
        OtherCollider = &other;
        list.Raise();
        return;
    }
    // No stop after a match: a tag listed twice raises the list twice. A raised list may destroy
    // the other body (the destroy waits for the end of the frame) or edit the tag list: walk by
    // index and re-check.
    for (size_t i = 0; i < targetTag.size(); ++i) {
        OtherCollider = &other;
        if (other.object().CompareTag(targetTag[i])) list.Raise();
    }
}

WAYMARK_COMPONENT(Trigger, "Trigger") {
    type.Summary(
        "On a trigger collider: raises lists when bodies with the right tags enter or leave the "
        "volume.");
    type.Field<&Trigger::targetTag>("targetTag")
        .Doc("Tags that count; an empty list counts every body.");
    type.Field<&Trigger::OnEnter>("OnEnter").Doc("Raised when a counted body enters the volume.");
    type.Field<&Trigger::OnExit>("OnExit").Doc("Raised when a counted body leaves the volume.");
    type.Field<&Trigger::OtherCollider>("OtherCollider")
        .Hidden()
        .Doc("The collider of the last body that entered or left, counted or not.");
}

}  // namespace waymark::game
