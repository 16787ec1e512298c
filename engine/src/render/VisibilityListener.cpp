/*
 * Registers VisibilityListener as an interface that components can be asked for.
 */
#include "waymark/render/VisibilityListener.h"

#include "waymark/core/Component.h"
#include "waymark/core/ComponentInterface.h"

namespace waymark {
WAYMARK_COMPONENT_INTERFACE(VisibilityListener);
}  // namespace waymark
