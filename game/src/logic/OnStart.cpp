#include "waymark/game/logic/OnStart.h"

namespace waymark::game {

WAYMARK_COMPONENT(OnStart, "OnStart") {
    type.Field<&OnStart::customEvent>("customEvent");
}

}  // namespace waymark::game
