#pragma once

#include "engine/di/Lifecycle.h"
#include "game/core/triggers/GameObserver.h"

namespace greenhold::settlement {

struct HeroesSceneList;
struct IdleHeroSpawnData;

// Puts the location's idle heroes in their places, each once its trigger has happened. Owned by the settlement context.
class IdleHeroesFactory : public Service, public IAsyncInitializable {
public:
    explicit IdleHeroesFactory(const HeroesSceneList& heroes) : _heroes(heroes) {}

    Task<> AsyncInitialize() override;

private:
    void OnTrigger(GameObserver& trigger);
    void Spawn(const IdleHeroSpawnData& entry);

    const HeroesSceneList& _heroes;
};

} // namespace greenhold::settlement
