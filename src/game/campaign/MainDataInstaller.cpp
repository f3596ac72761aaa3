/*
 * Checks the campaign's levels against their rewards, then binds both, with the services that work
 * on them, into the scene's container.
 */
#include "game/campaign/MainDataInstaller.h"

#include "game/campaign/IconsStorage.h"
#include "game/campaign/heroes/HeroInfo.h"
#include "game/campaign/heroes/HeroUpgrades.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/campaign/progression/MainEntryPlace.h"
#include "game/core/startup/ScenesSwitcher.h"

namespace greenhold {

REGISTER(MainDataInstaller);

void MainDataInstaller::CheckContent() const {
    // Only a shortage is an error: for 10 levels, 9 rewards throw while 10 or 12 pass. The message
    // counts locations from 1.
    for (int i = 0; i < std::ssize(_levels->Locations); ++i)
        if (_rewards->OfLocation(i).Count() < _levels->Locations[i]->Count())
            throw Error("location {} has levels without a reward", i + 1);
}

void MainDataInstaller::Install(Container& container) {
    // Each is bound as the kind of asset that it is.
    for (Asset* asset : _assets) container.BindInstance(*asset);
    container.BindInstance(*_levels);
    container.BindInstance(*_rewards);
    // Resolved during the install itself, so `ScenesSwitcher` must be bound before this line runs.
    container.BindInstance(_rewards->OfLocation(container.Resolve<ScenesSwitcher>().CompletedLevels()));
    container.Bind<LevelsRewardsDistributor>();
    container.Bind<HeroesStorage>().NonLazy();
    container.Bind<BattleLevelsProgression>().NonLazy();
    container.Bind<ResourcesPurchaser>();
    container.Bind<HeroUpgradeRules>();
    container.Bind<MainEntryPlaceSaver>();
}

} // namespace greenhold
