#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/OrderedMap.h"
#include "engine/di/Context.h"
#include "game/battle/lineup/SquadBuildingPanel.h"
#include "game/battle/squad/HeroesFactory.h"
#include "game/core/saves/ISaveLoad.h"

namespace greenhold {
class BattleLevelsProgression;
class BattlePower;
class HeroesInfoCollection;
class HeroesStorage;
} // namespace greenhold

namespace greenhold::battle {

class AssetsCollection;

// Lets the player pick up to five unlocked heroes before a battle: a card's tap puts the hero's figure on the first
// free place, and a second tap on the card or the figure takes it off again. It keeps the squad's power on the panel,
// brings back the squad of the last battle and, at the start, hands the heroes on to the battle's squad.
// Owned by the battle scene's context; the squad-building state drives it.
class SquadBuilder : public Service {
public:
    static constexpr std::string_view PreviouslySelectedKey = "previouslySelectedHeroes";

    SquadBuilder(HeroesStorage& heroesStorage, const HeroesInfoCollection& heroesInfo, HeroesFactory& heroesFactory,
                 const AssetsCollection& assets, BattlePower& battlePower,
                 const BattleLevelsProgression& levelsProgression, ISaveLoad& saves);

    // Makes the places, and puts the squad of the last battle on them.
    void Load();
    void SetupPanel(SquadBuildingPanel& panel, std::function<void()> startGameAction);
    // After heroes were unlocked while the squad is built.
    void RefreshPanel();
    // Takes the places away.
    void Clear();

    // The placed heroes' power, with that of the settlement's buildings once any hero is placed.
    int TotalBattlePower() const;
    int SelectedHeroesCount() const { return static_cast<int>(_selectedCheck.size()); }
    HeroBuildingCardModel CreateModel(HeroName name, int level) const;
    HeroBuildingCardModel CreateSpecificCardModel() const { return CreateModel(HeroName::Riruded, 10); }
    // Of the placed heroes; the first found wins a tie.
    std::optional<HeroName> GetLowestLevelHero() const;
    // What a tap on a card does; a card that a tutorial adds does the same.
    void CardClickHandler(HeroBuildingCard& card);
    void DeselectHero(HeroName name);
    void TryDeselect(HeroName name);
    void SetHeroDeselectLocked(HeroName name, bool isLocked);
    void SetAllHeroesDeselectLocked(bool isLocked);
    int GetHeroLevel(HeroName name) const;
    HeroPowerInfo GetBattlePower(HeroName name) const;

    // The hero that stands on each place, `Default` where none does.
    const std::array<HeroName, 5>& Selected() const { return _selected; }
    const std::vector<Ref<SquadBuildPlacePoint>>& PlacePoints() const { return _placePoints; }

    Event<> HeroAdded;
    Event<> HeroRemoved;

private:
    void CreatePoints();
    void LeadPreviouslySelectedHeroes();
    std::array<HeroName, 5> LoadPreviouslySelected() const;
    std::vector<HeroBuildingCardModel> CreateModels() const;
    void TrySelect(HeroBuildingCard& card);
    void Deselect(HeroBuildingCard& card);
    void Place(HeroName hero, SquadBuildPlacePoint& point);
    void StartGame();
    void UpdateStartButtonState();
    void ShowTotalBattlePower();

    int _placePointsCount = 5;
    HeroesStorage& _heroesStorage;
    const HeroesInfoCollection& _heroesInfo;
    HeroesFactory& _heroesFactory;
    const AssetsCollection& _assets;
    SquadPowerInfo _squadPowerInfo;
    BattlePower& _battlePowerFromBuildings;
    std::function<void()> _startGameAction;
    Ref<SquadBuildingPanel> _panel;
    std::array<HeroName, 5> _selected{};
    std::vector<Ref<SquadBuildPlacePoint>> _placePoints;
    OrderedMap<HeroName, Ref<SquadBuildPlacePoint>> _selectedCheck;
    int _additionalBattlePower = 0;
    const BattleLevelsProgression& _levelsProgression;
    ISaveLoad& _saves;
};

} // namespace greenhold::battle
