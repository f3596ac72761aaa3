#pragma once

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/base/Event.h"
#include "game/core/formulas/Calculator.h"

namespace greenhold {

class ISaveLoad;

class PlayerSettings : public Asset {
public:
    // The experience that leads from level `index + 1` to the next.
    int GetExpLevel(int index) const;

private:
    std::vector<int> _expLevels;

    DESCRIBE(PlayerSettings, (Asset), _expLevels);
};

// The player's level and experience, which are saved at every change and carry over from location to location.
// Owned by the settlement context.
class Player : public Service, public IVariablesProvider {
public:
    // A multiplier of investments.
    static constexpr int LocationLevel = 1;

    Player(ISaveLoad& saveLoad, const PlayerSettings& settings);

    int Level() const { return _level; }
    int Experience() const { return _experience; }

    // Gains one level at most; any surplus stays as experience.
    void AddExperience(int exp);
    void LevelUp(int remainingExp);
    // Neither looks at the thresholds.
    void SetLevel(int level);
    void SetExperience(int experience);

    FormulaVariables AddVariables() override;

    // True and the amount when experience was added; false and 0 when it was set.
    Event<bool, int> OnExpirience;
    Event<> OnLevel;

private:
    void OnSave();

    ISaveLoad& _saveLoad;
    const PlayerSettings& _settings;
    int _level = 1;
    int _experience = 0;
};

} // namespace greenhold
