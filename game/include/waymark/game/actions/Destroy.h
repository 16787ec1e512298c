#pragma once
// Destroys its own object (at the end of the frame).

#include "waymark/core/Component.h"
#include "waymark/core/Ref.h"

namespace waymark::game {

class Destroy : public Component {
public:
    void _Destroy();
};

}  // namespace waymark::game
