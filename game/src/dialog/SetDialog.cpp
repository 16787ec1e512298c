/*
 * Holds one line of dialog and links it to the level's DialogSystem. _SetDialog passes the text,
 * colour, delay and the component itself; the system keeps that reference and calls _Continue on
 * it when the player moves on. Chains of lines are built through OnDialogContinue, since nothing
 * here picks a next line or closes the panel.
 */
#include "waymark/game/dialog/SetDialog.h"

#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Log.h"

namespace waymark::game {

void SetDialog::Awake() {
    // Quietly: a missing dialog system is reported when the line is used.
    dialogSystem = Ref<DialogSystem>(world().FindAny<DialogSystem>());
}

// The system is looked up once, in Awake, and not searched for again here.
void SetDialog::_SetDialog() {
    DialogSystem* system = dialogSystem.Get();
    if (!system) return ConfigError(*this, "dialogSystem", "no active DialogSystem in the scene");
    system->ShowDialog(DialogTextColor, DialogTextString, *this, DialogTime);
    // Comes after the system's own OnDialogShow, which is raised inside ShowDialog. It is raised
    // even when ShowDialog gave up early over a missing panel or label.
    OnDialogIntract.Raise();
}

void SetDialog::_Continue() {
    Log::Info("OnDialogContinue");
    OnDialogContinue.Raise();
}

WAYMARK_COMPONENT(SetDialog, "SetDialog") {
    type.Summary("One line of dialog, shown through the level's DialogSystem by _SetDialog.");
    type.Needs<DialogSystem>(PartnerPlace::Scene, "dialogSystem");
    type.Field<&SetDialog::dialogSystem>("dialogSystem")
        .Hidden()
        .Doc("The dialog system found before the first frame.");
    type.Field<&SetDialog::DialogTextString>("DialogTextString").Doc("The text of the line.");
    type.Field<&SetDialog::DialogTextColor>("DialogTextColor")
        .Doc("Colour given to the text label for this line.");
    type.Field<&SetDialog::OnDialogIntract>("OnDialogIntract")
        .Doc("Raised right after the line has been handed to the dialog system.");
    type.Field<&SetDialog::OnDialogContinue>("OnDialogContinue")
        .Doc("Raised when the player continues past this line.");
    type.Field<&SetDialog::DialogTime>("DialogTime")
        .Doc("Seconds of game time between showing the line and showing the prompt.");
    type.Operation<&SetDialog::_SetDialog>("_SetDialog").Doc("Shows this line.");
    type.Operation<&SetDialog::_Continue>("_Continue")
        .Doc("Logs OnDialogContinue and raises this line's OnDialogContinue.");
}

}  // namespace waymark::game
