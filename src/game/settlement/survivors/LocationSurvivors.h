#pragma once

#include <deque>

#include "engine/di/Lifecycle.h"
#include "game/core/formulas/Calculator.h"
#include "game/core/triggers/GameObserver.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/settlement/survivors/InGameSurvivor.h"

namespace greenhold::settlement {

class HealthBars;

struct HeroSpawnData {
    SurvivorData* Survivor = nullptr;
    // Without one, the survivor is there from the start.
    GameObserver* Trigger = nullptr;

    DESCRIBE(HeroSpawnData, (), Survivor, Trigger);
};

struct IdleHeroSpawnData {
    const Template* Hero = nullptr;
    // Without one, the figure is there from the start.
    GameObserver* Trigger = nullptr;

    DESCRIBE(IdleHeroSpawnData, (), Hero, Trigger);
};

// Who lives in a location.
struct HeroesSceneList : Asset {
    void Validate() const;

    std::vector<HeroSpawnData> UnlockByTrigger;
    // The kinds of new workers, in turn.
    std::vector<SurvivorData*> Workers;
    // Holds one of the idle figures.
    const Template* IdleHero = nullptr;
    std::vector<IdleHeroSpawnData> IdleHeroes;

    DESCRIBE(HeroesSceneList, (Asset), UnlockByTrigger, Workers, IdleHero, IdleHeroes);
};

struct PremiumHeroesList : Asset {
    std::vector<HeroSpawnData> Heroes;

    DESCRIBE(PremiumHeroesList, (Asset), Heroes);
};

struct HeroesSettings : Asset {
    void Validate() const;

    TemplateOf<InGameSurvivor> Prefab;
    TemplateOf<InGameSurvivor> FighterPrefab;
    TemplateOf<InGameSurvivor> RobotPrefab;

    DESCRIBE(HeroesSettings, (Asset), Prefab, FighterPrefab, RobotPrefab);
};

// Gives souls their bodies. Owned by the settlement context.
class SurvivorsFactory : public Service {
public:
    static constexpr int BackpackCapacity = 2;

    SurvivorsFactory(const HeroesSettings& settings, Instantiator& instantiator, BiomesReactorUpdater& biomes,
                     HealthBars& healthBars)
        : _settings(settings), _instantiator(instantiator), _biomes(biomes), _healthBars(healthBars) {}

    // Asleep under the instantiator's holder, in its built-in skin while its own one loads.
    InGameSurvivor& CreateHeroObject(Survivor& soul);
    // Destroys the skin before.
    static void SetSkin(InGameSurvivor& survivor, Skin& skin);

private:
    Task<> LoadSkin(Ref<InGameSurvivor> survivor);

    const HeroesSettings& _settings;
    Instantiator& _instantiator;
    BiomesReactorUpdater& _biomes;
    HealthBars& _healthBars;
};

// The location's souls and their bodies. Owned by the settlement context.
class LocationSurvivors : public Service, public IAsyncInitializable, public IVariablesProvider {
public:
    LocationSurvivors(SurvivorsFactory& factory, const HeroesSceneList& heroes, const PremiumHeroesList& premiumHeroes,
                      GameObserversUpdater& triggers, Container& scene)
        : _factory(factory), _heroes(heroes), _premiumHeroes(premiumHeroes), _triggers(triggers), _scene(scene) {}

    Survivor& SpawnHero(const SurvivorData& data) { return Spawn(data, true); }
    Survivor& AddNewWorker(const SurvivorData& data) { return SpawnHero(data); }
    // The first kind that nobody is yet, or else any.
    const SurvivorData& GetNewWorkerData() const;
    int GetWorkersCount() const;
    bool IsAllSkinsLoaded() const;
    void RemoveInGame(InGameSurvivor& survivor) { InGame.Remove(survivor); }
    void ReAddInGame(InGameSurvivor& survivor) { InGame.Add(survivor); }

    // Spawns those who are there from the start, asleep.
    Task<> AsyncInitialize() override;
    FormulaVariables AddVariables() override;

    // In the order of spawning.
    ReactList<Survivor*> All;
    // Those who take part in the game now.
    ReactList<Ref<InGameSurvivor>> InGame;
    OrderedMap<Survivor*, Ref<InGameSurvivor>> SurvivorObjects;
    Event<> SurvivorsInitialized;

private:
    std::vector<HeroSpawnData> Entries() const;
    void OnTriggerFired(const GameObserver& trigger);
    Survivor& Spawn(const SurvivorData& data, bool isAwake);

    SurvivorsFactory& _factory;
    const HeroesSceneList& _heroes;
    const PremiumHeroesList& _premiumHeroes;
    GameObserversUpdater& _triggers;
    Container& _scene;
    std::deque<Survivor> _souls;
    // The heroes' effects, which last as long as the location.
    std::vector<std::unique_ptr<ApplyingEffect>> _effects;
};

} // namespace greenhold::settlement
