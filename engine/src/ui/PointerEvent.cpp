/*
 * Sets up the component interfaces, PointerListener and PointerDragHandler, through which
 * components receive pointer events.
 */
#include "waymark/ui/PointerEvent.h"

#include "waymark/core/Component.h"
#include "waymark/core/ComponentInterface.h"

namespace waymark {
WAYMARK_COMPONENT_INTERFACE(PointerListener);
WAYMARK_COMPONENT_INTERFACE(PointerDragHandler);
}  // namespace waymark
