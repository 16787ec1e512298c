/*
 * Picks the number plate for a door once, in Awake, from the door's DoorID; a later change of
 * DoorID is not followed.
 */
#include "waymark/game/interaction/DoorNumberID.h"

#include "waymark/core/ComponentHelpers.h"
#include "waymark/game/interaction/DoorSystem.h"

namespace waymark::game {

void DoorNumberID::Awake() {
    // All plates are hidden first, so a missing door or an unfit number ends with none showing.
    for (auto& plate : DoorNumGameobjets)
        if (SceneObject* o = plate.Get()) o->SetActive(false);
    DoorSystem* door = _DoorSystem.Get();
    if (!door) {
        ConfigError(*this, "_DoorSystem", "is not set");
        return;
    }
    int32_t id = door->DoorID;
    // The sign is tested before the cast, since a negative id would become a huge index. With
    // three plates, ids 0 to 2 pass and 3 is reported.
    if (id < 0 || static_cast<size_t>(id) >= DoorNumGameobjets.size()) {
        ConfigError(*this, "DoorNumGameobjets",
                    "has no plate for door number " + std::to_string(id));
        return;
    }
    if (SceneObject* o = DoorNumGameobjets[static_cast<size_t>(id)].Get()) o->SetActive(true);
}

WAYMARK_COMPONENT(DoorNumberID, "DoorNumberID") {
    type.Summary("Shows a door's number: only the plate at index DoorID stays active.");
    type.Field<&DoorNumberID::_DoorSystem>("_DoorSystem")
        .Required()
        .Doc("The door whose number is shown.");
    type.Field<&DoorNumberID::DoorNumGameobjets>("DoorNumGameobjets")
        .Doc("One plate object per door number, indexed by DoorID.");
}

}  // namespace waymark::game
