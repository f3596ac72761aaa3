#pragma once

#include <deque>
#include <vector>

#include "engine/di/Lifecycle.h"
#include "engine/ui/Sprite.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/utility/ModValue.h"

namespace greenhold::settlement {

class InGameSurvivor;
class LocationSurvivors;

// The saves hold these numbers.
enum class SurvivorUpgradeType {
    MoveSpeed = 0,
    WoodMiningSpeed = 1,
    StoneMiningSpeed = 2,
    IronMiningSpeed = 3,
    PlankMiningSpeed = 4,
    WaterMiningSpeed = 5,
    BuildSpeed = 6,
};
DESCRIBE_ENUM(SurvivorUpgradeType, MoveSpeed, WoodMiningSpeed, StoneMiningSpeed, IronMiningSpeed, PlankMiningSpeed,
              WaterMiningSpeed, BuildSpeed);

struct HeroUpgrade {
    Sprite* Icon = nullptr;
    TextKey Name;
    TextKey Description;
    SurvivorUpgradeType Type = SurvivorUpgradeType::MoveSpeed;
    // By level: a walking speed, or the seconds for one unit of work.
    std::vector<float> Values;

    DESCRIBE(HeroUpgrade, (), Icon, Name, Description, Type, Values);
};

struct HeroUpgradesTable : Asset {
    static constexpr int LastLevel = 39;

    void Validate() const;

    std::vector<HeroUpgrade> Upgrades;
    // The water that reaching each level costs, for every upgrade alike.
    std::vector<int> Prices;

    DESCRIBE(HeroUpgradesTable, (Asset), Upgrades, Prices);
};

// The lasting upgrades that all survivors share, those who come later too. Owned by the settlement context.
class SurvivorsUpgrades : public Service, public IInitializable {
public:
    SurvivorsUpgrades(const HeroUpgradesTable& table, LocationSurvivors& survivors);

    void Initialize() override;

    int GetLevel(const HeroUpgrade& upgrade) const { return _tracks[IndexOf(upgrade)].Level; }
    // Takes effect at once, without `Upgraded`.
    void SetLevel(const HeroUpgrade& upgrade, int level);
    // Asks no price and knows no limit.
    void Upgrade(const HeroUpgrade& upgrade);
    // The largest integer when no price is left.
    int GetPriceOfCheapestUpgrade() const;
    int GetSumOfAllUpgradeLevels() const;

    // With the new level.
    Event<const HeroUpgrade&, int> Upgraded;

private:
    // One upgrade's level, and the modificator that carries it to every survivor.
    struct Track {
        Track(Scope* owner, const HeroUpgrade& upgrade);

        const HeroUpgrade& Upgrade;
        int Level = 0;
        ValueModificator Modificator;
    };

    std::size_t IndexOf(const HeroUpgrade& upgrade) const;
    void InitStats(InGameSurvivor& survivor);

    const HeroUpgradesTable& _table;
    LocationSurvivors& _survivors;
    std::deque<Track> _tracks;
};

// The levels outlast the location. Owned by the settlement context.
class HeroUpgradesSaves : public Service, public ISaveBehaviour {
public:
    HeroUpgradesSaves(const HeroUpgradesTable& table, SurvivorsUpgrades& upgrades, ISaveLoad& saves)
        : _table(table), _upgrades(upgrades), _saves(saves) {}

    LoadingResultType Load() override;
    void OnAppSave() override;

private:
    const HeroUpgradesTable& _table;
    SurvivorsUpgrades& _upgrades;
    ISaveLoad& _saves;
};

} // namespace greenhold::settlement
