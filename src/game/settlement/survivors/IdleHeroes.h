#pragma once

#include "engine/di/Lifecycle.h"
#include "game/core/triggers/GameObserversUpdater.h"

namespace greenhold::settlement {

struct HeroesSceneList;
struct IdleHeroSpawnData;

// Puts the location's idle heroes in their places, each once its trigger has happened. Owned by the settlement context.
class IdleHeroesFactory : public Service, public IAsyncInitializable {
public:
    IdleHeroesFactory(const HeroesSceneList& heroes, GameObserversUpdater& triggers)
        : _heroes(heroes), _triggers(triggers) {}

    Task<> AsyncInitialize() override;

private:
    void OnTrigger(const GameObserver& trigger);
    void Spawn(const IdleHeroSpawnData& entry);

    const HeroesSceneList& _heroes;
    GameObserversUpdater& _triggers;
};

} // namespace greenhold::settlement
