/*
 * Shows a question and turns a click on one of its buttons into that answer's own event. Awake
 * ties each button to its position in Options, _ShowChoice opens the panel, and _SetChoice raises
 * the chosen answer's list and then closes the panel through closeChoice. Buttons and event lists
 * use the same _SetChoice, so the position in Options is the one identity an answer has.
 */
#include "waymark/game/dialog/SetChoice.h"

#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"

namespace waymark::game {

void SetChoice::Awake() {
    // Bound once: answers added later get no listener.
    for (int32_t i = 0; i < static_cast<int32_t>(Options.size()); ++i) {
        CustomData& option = Options[size_t(i)];
        Button* button = option.ChoiceButton.Get();
        // The first answer without a button ends the whole loop, not just this step: if answer 1
        // of 3 lacks one, answer 0 is bound and answers 1 and 2 get neither caption nor listener.
        // A missing text label does the same.
        if (!button)
            return ConfigError(*this, Concat("Options/", i, "/ChoiceButton"), "is not set");
        TextLabel* label = TextLabel::FindIn(button->object());
        if (!label)
            return ConfigError(*this, Concat("Options/", i, "/optionTextLabel"),
                               "no text label on or below the answer's button");
        option.optionTextLabel = Ref<TextLabel>(label);
        label->SetText(option.OptionButtonText);
        // The listener holds a Ref instead of a bare this, and checks it, because the button is a
        // separate object and may be clicked after this component is gone. The index is copied, so
        // each button keeps the position it had when it was bound.
        button->onClick.AddListener([self = Ref<SetChoice>(this), i] {
            if (SetChoice* s = self.Get()) s->_SetChoice(i);
        });
    }
}

void SetChoice::_ShowChoice() {
    SceneObject* ui = ChoiceUI.Get();
    if (!ui) return ConfigError(*this, "ChoiceUI", "is not set");
    // The panel is activated before the label is checked, so a missing label leaves it open with
    // its old text and without OnShowChoice.
    ui->SetActive(true);
    TextLabel* label = ChoiceTextLabel.Get();
    if (!label) return ConfigError(*this, "ChoiceTextLabel", "is not set");
    label->SetText(ChoiceText);
    OnShowChoice.Raise();
}

void SetChoice::_SetChoice(int32_t index) {
    Log::Info(Concat(index));
    // With 3 answers the valid indices are 0 to 2; both -1 and 3 are reported, and the panel then
    // stays open.
    if (index < 0 || index >= static_cast<int32_t>(Options.size()))
        return ConfigError(
            *this, "Options",
            Concat("index ", index, " is out of range (", Options.size(), " answers)"));
    // The answer's list runs before the panel closes. A listener that shows this same question
    // again would therefore see it hidden by closeChoice right after.
    Options[size_t(index)].OnChoice.Raise();
    closeChoice();
}

void SetChoice::closeChoice() {
    SceneObject* ui = ChoiceUI.Get();
    if (!ui) return ConfigError(*this, "ChoiceUI", "is not set");
    ui->SetActive(false);
    OnCloseChoice.Raise();
}

WAYMARK_STRUCT(SetChoice::CustomData, "SetChoice.CustomData") {
    type.Field<&SetChoice::CustomData::OptionButtonText>("OptionButtonText")
        .Doc("Caption written on the answer's button before the first frame.");
    type.Field<&SetChoice::CustomData::ChoiceButton>("ChoiceButton")
        .Doc("The button that chooses this answer.");
    type.Field<&SetChoice::CustomData::optionTextLabel>("optionTextLabel")
        .Doc(
            "Filled before the first frame with the button's first text label; not set in level "
            "data.");
    type.Field<&SetChoice::CustomData::OnChoice>("OnChoice")
        .Doc("Raised when this answer is chosen.");
}

WAYMARK_COMPONENT(SetChoice, "SetChoice") {
    type.Summary(
        "A question with answer buttons; each answer raises its own list, then the panel closes.");
    type.Field<&SetChoice::ChoiceText>("ChoiceText").Doc("The question shown above the answers.");
    type.Field<&SetChoice::ChoiceUI>("ChoiceUI")
        .Required()
        .Doc("The choice panel; author it hidden.");
    type.Field<&SetChoice::ChoiceTextLabel>("ChoiceTextLabel")
        .Required()
        .Doc("The text label that receives the question.");
    type.Field<&SetChoice::OnShowChoice>("OnShowChoice")
        .Doc("Raised each time the question is shown.");
    type.Field<&SetChoice::OnCloseChoice>("OnCloseChoice")
        .Doc("Raised after an answer was handled and the panel hidden.");
    type.Field<&SetChoice::Options>("Options").Doc(
        "The answers; an answer's index is its position, from 0.");
    type.Operation<&SetChoice::_ShowChoice>("_ShowChoice").Doc("Shows the panel and the question.");
    type.Operation<&SetChoice::_SetChoice>("_SetChoice").Doc("Chooses the answer with that index.");
}

}  // namespace waymark::game
