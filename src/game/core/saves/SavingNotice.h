#pragma once

#include <string>

#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace greenhold {

class LocalizedLabel;
class SaveStore;

// The player's words, in the current language, for the part of the game that a save file keeps.
std::string SavedPartName(const std::string& file);

// Tells the player on screen for as long as the game cannot be saved, and once more, briefly, when it can again; and,
// for a while, that a part of the saved game was found damaged and was restored from its last good copy, or, having
// none, starts anew, or that it held values that could not be read and was set aside.
// Owned by its object, which lasts as long as the project context.
class SavingNotice : public Component {
public:
    static constexpr float WorksAgainSeconds = 4;
    static constexpr float DamagedSeconds = 8;

private:
    void OnEnable() override;
    // Tells each file of the store that is found damaged from now on.
    void Hear(SaveStore& store);
    void Show(bool failing);
    void ShowDamaged(std::string_view key, const std::string& file);
    Task<> HideLater(float seconds);

    Ref<Object> _banner;
    Ref<LocalizedLabel> _label;
    Scope _hiding{this};
    bool _isTellingEmptied = false;

    DESCRIBE(SavingNotice, (Component), _banner, _label);
};

} // namespace greenhold
