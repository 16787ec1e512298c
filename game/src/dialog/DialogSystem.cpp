/*
 * Runs the level's dialog panel and its continue prompt. A SetDialog hands its line to ShowDialog,
 * which fills the panel and schedules allowContinue; that call shows the prompt and opens the gate
 * for _Continue. _Continue passes the player's input back to the same SetDialog and takes the
 * prompt away. The panel itself stays up until CloseDialog, so the lists raised along the way
 * decide what follows a line.
 */
#include "waymark/game/dialog/DialogSystem.h"

#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Log.h"
#include "waymark/game/dialog/SetDialog.h"

namespace waymark::game {

// State by state (the prompt's scheduled calls are never cancelled):
//   Ready     panel hidden, prompt hidden         --ShowDialog-->      Waiting
//   Waiting   panel shown, prompt hidden          --allowContinue-->   Prompting
//   Prompting panel shown, prompt shown           --_Continue-->       Waiting / Ready / shown
//   A pending allowContinue that runs after CloseDialog still shows the prompt.

void DialogSystem::Awake() {
    if (SceneObject* ui = DialogUI.Get()) ui->SetActive(false);
    if (SceneObject* prompt = ContinueText.Get()) prompt->SetActive(false);
}

// The line becomes current before the checks. A missing panel or label ends the call early, so no
// event is raised and no prompt is scheduled; with only the label missing, the panel is already
// showing by then.
void DialogSystem::ShowDialog(Color color, const std::string& text, SetDialog& line, float delay) {
    currentDialog = Ref<SetDialog>(&line);
    SceneObject* ui = DialogUI.Get();
    if (!ui) return ConfigError(*this, "DialogUI", "is not set");
    ui->SetActive(true);
    TextLabel* label = DialogText.Get();
    if (!label) return ConfigError(*this, "DialogText", "is not set");
    label->color = color;
    label->SetText(text);
    OnDialogShow.Raise();
    dialogShown = true;
    // With a delay of 2 the prompt follows two seconds after the line. Until then a canContinue of
    // false makes _Continue do nothing.
    Invoke<&DialogSystem::allowContinue>(delay);
}

void DialogSystem::allowContinue() {
    // Set before the prompt is looked up, so a missing ContinueText is reported but does not block
    // the player from continuing.
    canContinue = true;
    SceneObject* prompt = ContinueText.Get();
    if (!prompt) return ConfigError(*this, "ContinueText", "is not set");
    prompt->SetActive(true);
    OnCanContinue.Raise();
}

void DialogSystem::_Continue() {
    if (!dialogShown || !canContinue) return;
    // The line's OnDialogContinue list runs inside this call and may show the next line at once.
    // Hiding comes afterwards and removes the old prompt; the new line's own prompt is brought by
    // the call that ShowDialog scheduled.
    if (SetDialog* line = currentDialog.Get()) line->_Continue();
    hideContinue();
}

void DialogSystem::hideContinue() {
    // Cleared before the prompt is looked up, so further continues are ignored until the next
    // allowContinue even when ContinueText is not set.
    canContinue = false;
    SceneObject* prompt = ContinueText.Get();
    if (!prompt) return ConfigError(*this, "ContinueText", "is not set");
    prompt->SetActive(false);
    OnCanNotContinue.Raise();
}

// Touches the panel only: dialogShown, canContinue, currentDialog and the prompt keep their
// values. Without a panel the event is not raised either.
void DialogSystem::CloseDialog() {
    Log::Info("OnDialogClose");
    SceneObject* ui = DialogUI.Get();
    if (!ui) return ConfigError(*this, "DialogUI", "is not set");
    ui->SetActive(false);
    OnDialogClose.Raise();
}

WAYMARK_COMPONENT(DialogSystem, "DialogSystem") {
    type.Summary(
        "The level's dialog panel: shows one line at a time and the continue prompt after the "
        "line's delay.");
    type.Field<&DialogSystem::DialogUI>("DialogUI")
        .Required()
        .Doc("The dialog panel; hidden before the first frame.");
    type.Field<&DialogSystem::ContinueText>("ContinueText")
        .Required()
        .Doc("The continue prompt; shown when the player may continue.");
    type.Field<&DialogSystem::DialogText>("DialogText")
        .Required()
        .Doc("The text label that receives each line's text and colour.");
    type.Field<&DialogSystem::dialogShown>("dialogShown")
        .Hidden()
        .Doc("Set by the first line shown; never cleared.");
    type.Field<&DialogSystem::canContinue>("canContinue")
        .Hidden()
        .Doc("True while the prompt is up.");
    type.Field<&DialogSystem::currentDialog>("currentDialog")
        .Hidden()
        .Doc("The line shown last; receives _Continue.");
    type.Field<&DialogSystem::OnDialogShow>("OnDialogShow")
        .Doc("Raised each time a line is shown.");
    type.Field<&DialogSystem::OnCanContinue>("OnCanContinue")
        .Doc("Raised each time the prompt is shown.");
    type.Field<&DialogSystem::OnCanNotContinue>("OnCanNotContinue")
        .Doc("Raised each time a continue takes the prompt away.");
    type.Field<&DialogSystem::OnDialogClose>("OnDialogClose").Doc("Raised by CloseDialog.");
    type.Operation<&DialogSystem::_Continue>("_Continue")
        .Doc("Continues past the current line if the prompt is up.");
    type.Operation<&DialogSystem::CloseDialog>("CloseDialog")
        .Doc("Hides the panel and raises OnDialogClose.");
}

}  // namespace waymark::game
