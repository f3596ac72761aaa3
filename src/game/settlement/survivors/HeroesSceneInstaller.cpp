#include "engine/di/Context.h"
#include "engine/ui/Text.h"
#include "game/core/saves/SavesDispatcher.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/settlement/hud/InGameNotifications.h"
#include "game/settlement/logistics/LogisticsDispatcher.h"
#include "game/settlement/survivors/IdleHeroes.h"
#include "game/settlement/survivors/InGameSurvivor.h"
#include "game/settlement/survivors/LocationSurvivors.h"
#include "game/settlement/survivors/Masks.h"
#include "game/settlement/survivors/ScenarioHacks.h"
#include "game/settlement/survivors/WorkersSpawner.h"

namespace greenhold::settlement {
namespace {

// Wakes those who were spawned while the scene was still being set up.
class TempSurvivorsActivator : public Service, public IInitializable {
public:
    explicit TempSurvivorsActivator(LocationSurvivors& survivors) : _survivors(survivors) {}

    void Initialize() override {
        for (const auto& survivor : _survivors.InGame) Instantiator::ApplyInstantiate(survivor->Owner());
    }

private:
    LocationSurvivors& _survivors;
};

// Offers every survivor who can gather or carry to the logistics, for as long as it is in the game.
class HarvestersRegistrar : public Service {
public:
    HarvestersRegistrar(LocationSurvivors& survivors, LogisticsDispatcher& dispatcher) {
        survivors.InGame.SubscribeForEach(this, [&dispatcher](const Ref<InGameSurvivor>& survivor) {
            if (IHarvester* harvester = HarvesterOf(*survivor)) dispatcher.AddHarvester(*harvester);
        });
        survivors.InGame.SubscribeRemove(this, [&dispatcher](const Ref<InGameSurvivor>& survivor) {
            if (IHarvester* harvester = HarvesterOf(*survivor)) dispatcher.RemoveHarvester(*harvester);
        });
    }

private:
    static IHarvester* HarvesterOf(const InGameSurvivor& survivor) {
        if (!survivor.Soul().Data.CanDo(WorkType::FullHarvester)) return nullptr;
        return survivor.Owner().Require<Context>().GetContainer().TryResolve<IHarvester>();
    }
};

// The workers and their limit, on the top panel.
class PopulationCounter : public Component {
public:
    void Inject(LocationSurvivors& survivors, WorkersSpawner& spawner, LevelEstates& levelEstates,
                GameObserversUpdater& triggers) {
        _triggers = &triggers;
        _survivors = &survivors;
        _spawner = &spawner;
        _levelEstates = &levelEstates;
    }

private:
    void OnStart() override {
        _survivors->InGame.SubscribeForEach(this, &PopulationCounter::Refresh);
        _survivors->InGame.SubscribeRemove(this, &PopulationCounter::Refresh);
        _levelEstates->GroupUpgraded.Subscribe(this, &PopulationCounter::Refresh);
        _root->SetActive(false);
        _unlock.AddListener(*_triggers, this, [this] { _root->SetActive(true); });
    }

    // Where the houses do not decide the crew, their limit would only read as a crowd over it.
    void Refresh() {
        const int limit = WorkersSpawner::HousesSetTheCrew() ? _spawner->GetWorkersLimit() : 0;
        _label->SetText(limit > 0 ? "{0}/{1}" : "{0}", _survivors->GetWorkersCount(), limit);
    }

    Ref<Object> _root;
    Ref<Text> _label;
    ObserverTriggerInfo _unlock;
    GameObserversUpdater* _triggers = nullptr;
    LocationSurvivors* _survivors = nullptr;
    WorkersSpawner* _spawner = nullptr;
    LevelEstates* _levelEstates = nullptr;

    DESCRIBE(PopulationCounter, (Component), _root, _label, _unlock);
};

// Puts up a notification for each survivor while scared, where the scene has the notifications. Owned by the
// settlement's context.
class ScaredNotifications : public Service {
public:
    ScaredNotifications(LocationSurvivors& survivors, InGameNotifications* notifications)
        : _notifications(notifications) {
        if (!_notifications) return;
        survivors.InGame.SubscribeForEach(this, &ScaredNotifications::Watch);
        survivors.InGame.SubscribeRemove(this, &ScaredNotifications::Forget);
    }

private:
    void Watch(const Ref<InGameSurvivor>& survivor) {
        survivor->Scared.Changed.Subscribe(this, &ScaredNotifications::OnScaredChanged);
        OnScaredChanged(survivor->Scared.Value(), survivor.Get());
    }

    // One who leaves the game in fright would never calm down.
    void Forget(const Ref<InGameSurvivor>& survivor) {
        if (!survivor) return;
        survivor->Scared.Changed.Unsubscribe(this);
        OnScaredChanged(false, survivor.Get());
    }

    void OnScaredChanged(bool isScared, InGameSurvivor* survivor) {
        if (isScared == _scared.Contains(survivor)) return;
        if (isScared) {
            _scared[survivor] = _notifications->AddNotification(InGameNotificationType::Scared, survivor->Owner());
        } else {
            _notifications->Notifications.Remove(_scared.At(survivor));
            _scared.Remove(survivor);
        }
    }

    InGameNotifications* _notifications;
    OrderedMap<const InGameSurvivor*, InGameNotifications::Entry> _scared;
};

class HeroesSceneInstaller : public Installer {
    void Install(Container& container) override {
        container.BindInstance(*_settings);
        container.BindInstance(*_heroes);
        container.BindInstance(*_premiumHeroes);
        container.Bind<SurvivorsFactory>();
        container.Bind<LocationSurvivors>();
        container.Bind<ScaredNotifications>().NonLazy();
        container.Bind<TempSurvivorsActivator>().WithOrder(40000000);
        container.BindInitializationAfter<TempSurvivorsActivator, LocationSurvivors>();
        container.Bind<HarvestersRegistrar>().NonLazy();
        container.Bind<Masks>(std::cref(*_masks)).NonLazy();
        container.Bind<IdleHeroesFactory>();
        container.Bind<WorkersSpawner>().WithOrder(1000);
        container.Bind<WorkersSpawnerSaves>();
        if (_scenarioHacks) {
            container.Bind<ScenarioHacks>(std::cref(*_scenarioHacks)).WithOrder(ScenarioHacks::Order);
            container.BindInitializationAfter<ScenarioHacks, LocationSurvivors>();
        }
        // Among the first, since the spawner reads its count as it initialises.
        BindSavesExecutionOrder<WorkersSpawnerSaves>(container, -1000);
    }

    HeroesSettings* _settings = nullptr;
    HeroesSceneList* _heroes = nullptr;
    PremiumHeroesList* _premiumHeroes = nullptr;
    MasksSettings* _masks = nullptr;
    // A scene of the story has its fixes.
    const ScenarioHacksSettings* _scenarioHacks = nullptr;

    DESCRIBE(HeroesSceneInstaller, (Installer), _settings, _heroes, _premiumHeroes, _masks, _scenarioHacks);
};

REGISTER(PopulationCounter);
REGISTER(HeroesSceneInstaller);

} // namespace
} // namespace greenhold::settlement
