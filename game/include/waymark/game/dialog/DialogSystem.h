#pragma once
// The level's dialog panel: shows one line (a SetDialog) at a time, shows the continue prompt
// once the line's delay has passed, and on _Continue hands control back to the line, whose
// OnDialogContinue list shows the next line, opens a choice or closes the dialog. It freezes
// nothing itself: levels wire OnDialogShow and OnDialogClose to whatever must stop.

#include "waymark/core/Component.h"
#include "waymark/core/Math.h"
#include "waymark/core/Ref.h"
#include "waymark/events/EventList.h"
#include "waymark/ui/TextLabel.h"

namespace waymark::game {

class SetDialog;

class DialogSystem : public Component {
public:
    /// Shows a line: its text in its colour, then the prompt `delay` game seconds later.
    void ShowDialog(Color color, const std::string& text, SetDialog& line, float delay);
    /// Continues past the current line when the prompt is up.
    void _Continue();
    /// Hides the panel and raises OnDialogClose.
    void CloseDialog();

    void Awake() override;

    Ref<SceneObject> DialogUI;
    Ref<SceneObject> ContinueText;
    Ref<TextLabel> DialogText;
    EventList OnDialogShow;
    EventList OnCanContinue;
    EventList OnCanNotContinue;
    EventList OnDialogClose;

    bool dialogShown = false;
    bool canContinue = false;
    Ref<SetDialog> currentDialog;

private:
    void allowContinue();
    void hideContinue();
};

}  // namespace waymark::game
