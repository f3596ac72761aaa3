#pragma once

#include <optional>

#include "game/battle/lineup/SquadBuilder.h"
#include "game/battle/road/AssetsCollection.h"

namespace greenhold {
class IconsStorage;
class LevelsRewardsDistributor;
} // namespace greenhold

namespace greenhold::battle {

class SpecialCharactersIcons;

// Squad building with nothing else of a battle: the heroes of the save, their places and the panel, filled as a
// battle fills it and made anew by `Restart`. The start button lets the chosen heroes join the squad. For the test
// scene of squad building.
class SquadBuildingTestRun : public Component {
public:
    void Inject(HeroesStorage& storage, const HeroesInfoCollection& heroes, HeroesFactory& factory,
                BattlePower& battlePower, const BattleLevelsProgression& progression, const IconsStorage& icons,
                const LevelsRewardsDistributor& rewards, const SpecialCharactersIcons& visitors, ISaveLoad& saves);

    // Takes away the last places, figures and panel, and builds them again from the saves.
    void Restart();
    SquadBuilder& Builder() { return *_builder; }
    SquadBuildingPanel& Panel() const { return *_panel; }
    int Starts() const { return _starts; }

private:
    void OnStart() override;

    HeroesStorage* _storage = nullptr;
    const HeroesInfoCollection* _heroes = nullptr;
    HeroesFactory* _factory = nullptr;
    BattlePower* _battlePower = nullptr;
    const BattleLevelsProgression* _progression = nullptr;
    const IconsStorage* _icons = nullptr;
    const LevelsRewardsDistributor* _rewards = nullptr;
    const SpecialCharactersIcons* _visitors = nullptr;
    ISaveLoad* _saves = nullptr;

    AssetsCollection* _assets = nullptr;
    TemplateOf<SquadBuildingPanel> _panelTemplate;
    Ref<Object> _canvas;

    std::optional<SquadBuilder> _builder;
    Ref<SquadBuildingPanel> _panel;
    int _starts = 0;

    DESCRIBE(SquadBuildingTestRun, (Component), _assets, _panelTemplate, _canvas);
};

} // namespace greenhold::battle
