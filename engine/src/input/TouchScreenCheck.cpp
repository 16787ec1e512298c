/*
 * A component that asks the platform for a touch screen and raises one of two event lists to
 * match, once on waking and again whenever _Check is called.
 */
#include "waymark/input/TouchScreenCheck.h"

#include "waymark/platform/Platform.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

WAYMARK_COMPONENT(TouchScreenCheck, "TouchScreenCheck") {
    type.Summary(
        "Raises OnTouchScreen on a touch screen (a phone, or the command's --touch) and "
        "OnNoTouchScreen otherwise, when created and on _Check.");
    type.Field<&TouchScreenCheck::OnTouchScreen>("OnTouchScreen")
        .Doc("Raised when the game is played on a touch screen.");
    type.Field<&TouchScreenCheck::OnNoTouchScreen>("OnNoTouchScreen")
        .Doc("Raised when it is not (a desktop).");
    type.Operation<&TouchScreenCheck::_Check>("_Check").Doc("Raises the list that fits again.");
}

void TouchScreenCheck::Awake() {
    _Check();
}

// The platform is asked anew on each call and no answer is stored, so repeated calls raise a list
// again even if nothing changed.
void TouchScreenCheck::_Check() {
    (Platform::HasTouchScreen() ? OnTouchScreen : OnNoTouchScreen).Raise();
}

}  // namespace waymark
