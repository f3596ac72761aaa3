/*
 * Sets up squad building on its own from injected services, and can tear it down and build it
 * again. `Inject` has to come before `OnStart`, which makes the squad once and leaves the rest to
 * `Restart`. Each restart makes a new builder and a new panel, while the squad and the count of
 * starts carry on.
 */
#include "game/devtools/SquadBuildingTest.h"

#include "engine/base/Log.h"
#include "game/battle/lineup/LevelsProgressBar.h"
#include "game/battle/lineup/SquadBuildingHud.h"
#include "game/campaign/progression/BattleLevelsProgression.h"

namespace greenhold::battle {

REGISTER(SquadBuildingTestRun);

void SquadBuildingTestRun::Inject(HeroesStorage& storage, const HeroesInfoCollection& heroes, HeroesFactory& factory,
                                  BattlePower& battlePower, const BattleLevelsProgression& progression,
                                  const IconsStorage& icons, const LevelsRewardsDistributor& rewards,
                                  const SpecialCharactersIcons& visitors, ISaveLoad& saves) {
    _storage = &storage;
    _heroes = &heroes;
    _factory = &factory;
    _battlePower = &battlePower;
    _progression = &progression;
    _icons = &icons;
    _rewards = &rewards;
    _visitors = &visitors;
    _saves = &saves;
}

void SquadBuildingTestRun::OnStart() {
    _factory->CreateSquad();
    Restart();
}

void SquadBuildingTestRun::Restart() {
    if (_builder) {
        // The placed heroes are reached through the old builder's points, so they are destroyed
        // before `Clear` empties it. A point may hold no hero.
        for (const Ref<SquadBuildPlacePoint>& point : _builder->PlacePoints())
            if (point && point->Hero) Destroy(*point->Hero);
        _builder->Clear();
    }
    if (_panel) Destroy(_panel->Owner());
    _builder.emplace(*_storage, *_heroes, *_factory, *_assets, *_battlePower, *_progression, *_saves);
    _builder->Load();
    _panel = Instantiate(_panelTemplate, _canvas.Get());
    // The index counts from zero and goes to the cells as it is, while the panel shows it from
    // one: index 4 reads as level 5.
    const int level = _progression->CurrentLevelIndex();
    _panel->ProgressBar().FillCells(nullptr, *_icons, *_rewards, *_visitors, level, _progression->LevelsOver());
    _panel->SetEnemiesBattlePower(_progression->GetCurrentLevelBattlePowerUI()).SetLevel(level + 1);
    _builder->SetupPanel(*_panel, [this] {
        ++_starts;
        Log::Info("[SquadBuildingTest] {} heroes set off", _factory->Squad()->Heroes().size());
    });
}

} // namespace greenhold::battle
