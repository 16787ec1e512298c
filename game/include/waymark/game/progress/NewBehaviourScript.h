#pragma once
// The version label: before its first frame it writes "Vesrion: " and the project's version on
// its text label.

#include "waymark/core/Component.h"
#include "waymark/core/Ref.h"
#include "waymark/ui/TextLabel.h"

namespace waymark::game {

class NewBehaviourScript : public Component {
public:
    void Awake() override;

    Ref<TextLabel> versiontxt;
};

}  // namespace waymark::game
