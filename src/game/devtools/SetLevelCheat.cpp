/*
 * Lets a tester pick a battle by its number, counted from 1, while the progression counts from 0.
 * The text field holds the only copy of the choice: the buttons read it, change it and write it
 * back, and Apply passes it on less one, so 7 becomes index 6.
 */
#include <charconv>

#include "engine/ui/Controls.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/startup/ScenesSwitcher.h"

namespace greenhold {

// The cheat panel's controls for choosing the next battle, by the number that the player sees.
class SetLevelCheat : public Component {
public:
    void Inject(BattleLevelsProgression& progression, ScenesSwitcher& scenes) {
        _progression = &progression;
        _scenes = &scenes;
    }

private:
    void OnCreate() override {
        SetNumber(_progression->CurrentLevelIndex() + 1);
        _lessButton->Clicked.Subscribe(this, [this] { SetNumber(Number() - 1); });
        _moreButton->Clicked.Subscribe(this, [this] { SetNumber(Number() + 1); });
        _setButton->Clicked.Subscribe(this, &SetLevelCheat::Apply);
        _goButton->Clicked.Subscribe(this, [this] {
            // The level is set before the scene switch, so the battle starts from the chosen one.
            Apply();
            _scenes->FromCurrentToBattle();
        });
    }

    // An empty field counts as the first level.
    int Number() const {
        const std::string& text = _field->GetText();
        int number = 1;
        // Text that does not start with a number, or one too large for an int, leaves the 1 in
        // place; "12a" gives 12.
        std::from_chars(text.data(), text.data() + text.size(), number);
        return number;
    }

    // Stepping down from 1 gives 0, which is raised to 1 again.
    void SetNumber(int number) { _field->SetText(std::to_string(std::max(number, 1))); }
    void Apply() { _progression->SetLevel(Number() - 1); }

    Ref<TextField> _field;
    Ref<Button> _lessButton;
    Ref<Button> _moreButton;
    Ref<Button> _setButton;
    Ref<Button> _goButton;

    BattleLevelsProgression* _progression = nullptr;
    ScenesSwitcher* _scenes = nullptr;

    DESCRIBE(SetLevelCheat, (Component), _field, _lessButton, _moreButton, _setButton, _goButton);
};
REGISTER(SetLevelCheat);

} // namespace greenhold
