#pragma once
// One line of dialog: its text, colour and continue delay, shown through the level's
// DialogSystem when _SetDialog is called; OnDialogContinue decides what follows the line.

#include <string>

#include "waymark/core/Component.h"
#include "waymark/core/Math.h"
#include "waymark/core/Ref.h"
#include "waymark/events/EventList.h"
#include "waymark/game/dialog/DialogSystem.h"

namespace waymark::game {

class SetDialog : public Component {
public:
    /// Shows this line.
    void _SetDialog();
    /// Logs "OnDialogContinue" and raises OnDialogContinue.
    void _Continue();

    void Awake() override;

    Ref<DialogSystem> dialogSystem;
    std::string DialogTextString;
    Color DialogTextColor{0.f, 0.f, 0.f, 0.f};
    EventList OnDialogIntract;
    EventList OnDialogContinue;
    float DialogTime = 0.f;
};

}  // namespace waymark::game
