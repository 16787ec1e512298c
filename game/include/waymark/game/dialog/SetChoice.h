#pragma once
// A question with answer buttons: _ShowChoice shows the panel; clicking an answer's button calls
// _SetChoice with its index, which raises that answer's OnChoice and then closes the panel.

#include <cstdint>
#include <string>
#include <vector>

#include "waymark/core/Component.h"
#include "waymark/core/Ref.h"
#include "waymark/events/EventList.h"
#include "waymark/ui/Button.h"
#include "waymark/ui/TextLabel.h"

namespace waymark::game {

class SetChoice : public Component {
public:
    /// One answer: its caption, its button and the list it raises.
    struct CustomData {
        std::string OptionButtonText;
        Ref<Button> ChoiceButton;
        Ref<TextLabel> optionTextLabel;
        EventList OnChoice;
    };

    void _ShowChoice();
    void _SetChoice(int32_t index);

    void Awake() override;

    std::string ChoiceText;
    Ref<SceneObject> ChoiceUI;
    Ref<TextLabel> ChoiceTextLabel;
    EventList OnShowChoice;
    EventList OnCloseChoice;
    std::vector<CustomData> Options;

private:
    void closeChoice();
};

}  // namespace waymark::game
