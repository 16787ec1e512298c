/*
 * Records whether a press is in progress on a touch field and which pointer made the last one. The
 * two pointer callbacks only write the fields; readers poll them, and should test Pressed first
 * because PointerId outlives the press.
 */
#include "waymark/game/input/FixedTouchField.h"

#include <string>

#include "waymark/core/Log.h"
#include "waymark/reflect/TypeRegistry.h"
#include "waymark/ui/PointerEvent.h"

namespace waymark::game {

WAYMARK_COMPONENT(FixedTouchField, "FixedTouchField") {
    type.Summary("A touch look field: records the press in progress on its interface element.");
    type.Field<&FixedTouchField::PointerId>("PointerId")
        .Hidden()
        .Doc("Pointer id of the last press on the field; kept after release.");
    type.Field<&FixedTouchField::Pressed>("Pressed").Hidden().Doc(
        "A press on the field is in progress.");
}

void FixedTouchField::OnPointerDown(const PointerEvent& event) {
    Pressed = true;
    // A second press replaces the id: pointer 1 going down and then pointer 4 leaves 4 here.
    PointerId = event.pointerId;
    Log::Info("PointerID: " + std::to_string(PointerId));
}

// Whichever pointer goes up releases the field; the id of the last press stays.
void FixedTouchField::OnPointerUp(const PointerEvent&) {
    Pressed = false;
}

}  // namespace waymark::game
