/*
 * Passes each control's change on to the service that holds the setting, and reads the state back
 * from those services before the window's animation plays. The language list read at that moment
 * also serves to translate the dropdown's index, so it has to stay in step with the options shown.
 */
#include "engine/ui/Controls.h"
#include "game/presentation/feedback/Feedbacks.h"
#include "game/presentation/widgets/Switches.h"
#include "game/presentation/windows/Window.h"

namespace greenhold::settlement {
namespace {

// Sound, music, vibration and language. It keeps none of them itself.
class SettingsWindow : public Window {
public:
    void Inject(Feedbacks& feedbacks) {
        _feedbacks = &feedbacks;
        _soundToggle->Changed.Subscribe(this, [this] { _feedbacks->SwitchSound(); });
        _musicToggle->Changed.Subscribe(this, [this] { _feedbacks->SwitchMusic(); });
        _hapticToggle->Changed.Subscribe(this, [this] { _feedbacks->SwitchHaptic(); });
        _languageDropdown->Changed.Subscribe(this, [this](int index) {
            // The index counts in `_availableLanguages`, which `BeforeAnimationPlay` fills in the
            // same order as the options.
            LocalizationStrings::Instance().SetLanguage(_availableLanguages.at(index).Language);
        });
    }

    void Validate() const {
        if (!_soundToggle || !_musicToggle || !_hapticToggle || !_languageDropdown)
            throw Error("It needs its three toggles and a languageDropdown");
    }

private:
    void BeforeAnimationPlay() override {
        // The `Changed` handlers pass no state along, so setting the toggles aloud would request
        // switches that the player never made.
        _hapticToggle->SetStateSilently(_feedbacks->IsHapticEnabled());
        _soundToggle->SetStateSilently(!_feedbacks->IsSoundMuted());
        _musicToggle->SetStateSilently(!_feedbacks->IsMusicMuted());

        LocalizationStrings& strings = LocalizationStrings::Instance();
        _availableLanguages = strings.GetLangs();
        std::vector<std::string> options;
        int current = 0;
        for (const auto& [language, text] : _availableLanguages) {
            // The size before the push is the index this entry is about to get: with two options
            // stored, a match on the third language gives 2. Without a match the first option is
            // selected.
            if (language == strings.CurrentLanguage()) current = static_cast<int>(options.size());
            options.push_back(text);
        }
        _languageDropdown->SetOptions(std::move(options));
        _languageDropdown->SelectSilently(current);
    }

    Ref<ToggleSlider> _soundToggle;
    Ref<ToggleSlider> _musicToggle;
    Ref<ToggleSlider> _hapticToggle;
    Ref<Dropdown> _languageDropdown;
    std::vector<LocalizationStrings::LanguageEntry> _availableLanguages;
    Feedbacks* _feedbacks = nullptr;

    DESCRIBE(SettingsWindow, (Window), _soundToggle, _musicToggle, _hapticToggle, _languageDropdown);
};

REGISTER(SettingsWindow);

} // namespace
} // namespace greenhold::settlement
