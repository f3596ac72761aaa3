#include "engine/di/Context.h"
#include "game/core/saves/SavesDispatcher.h"
#include "game/core/triggers/GameObserversUpdater.h"

namespace greenhold {
namespace {

constexpr std::string_view HappenedKey = "Happened";

std::set<int> LoadHappened(ISaveLoad& saves) {
    return saves.Load(HappenedKey, std::set<int>(), SaveGroup::Observers);
}

// Writes the fired set whenever it changes. It is read as this is made, not when the dispatcher gets here: by then the
// updater has initialised.
class GameObserversSaves : public Service, public ISaveBehaviour, public IPerformLocationComplete {
public:
    GameObserversSaves(ISaveLoad& saves, GameObserversUpdater& updater) : _saves(saves), _updater(updater) {
        _updater.HappenedTable.merge(LoadHappened(_saves));
        _updater.Happened.Subscribe(this, &GameObserversSaves::Write);
    }

    LoadingResultType Load() override { return LoadingResultType::OK; }
    void OnAppSave() override {}

    void PerformLocationComplete() override {
        for (const GameObserver* observer : _updater.Active())
            if (observer->PerLevel) _updater.HappenedTable.erase(observer->Id);
        Write();
        // The scene runs on for a few frames, and what fires in them belongs to the location that is over.
        _updater.Happened.Unsubscribe(this);
    }

private:
    void Write() { _saves.Save(HappenedKey, _updater.HappenedTable, SaveGroup::Observers); }

    ISaveLoad& _saves;
    GameObserversUpdater& _updater;
};

class GameObserversForceUpdaterAtStart : public Service, public IInitializable {
public:
    explicit GameObserversForceUpdaterAtStart(GameObserversUpdater& updater) : _updater(updater) {}

    void Initialize() override {
        _updater.UpdateAllObservers();
        _updater.PerformCallbacks();
    }

private:
    GameObserversUpdater& _updater;
};

// Battles only read triggers, as the settlement last saved them: none is ticked or fired there. The set is read as
// this is made, so that it holds for every service's initialisation.
class BattleObserversLoader : public Service, public IObserversState {
public:
    explicit BattleObserversLoader(ISaveLoad& saves) : _happened(LoadHappened(saves)) {}

    bool IsHappened(const GameObserver& trigger) const override { return _happened.contains(trigger.Id); }

private:
    std::set<int> _happened;
};

} // namespace

class ObserversInstallerBase : public Installer {
public:
    void Validate() const {
        if (!_list) throw Error("'list' is missing");
    }

protected:
    GameObserversList* _list = nullptr;

    DESCRIBE(ObserversInstallerBase, (Installer), _list);
};

class GameObserversInstaller : public ObserversInstallerBase {
public:
    void Install(Container& container) override {
        container.Bind<GameObserversUpdater>(std::ref(*_list)).WithOrder(-99900);
        container.Bind<GameObserversSaves>().NonLazy();
        BindSavesExecutionOrder<GameObserversSaves>(container, -100000);
        container.Bind<GameObserversForceUpdaterAtStart>().WithOrder(IntMax - 1);
    }

private:
    DESCRIBE(GameObserversInstaller, (ObserversInstallerBase));
};
REGISTER(GameObserversInstaller);

class BattleObserversInstaller : public ObserversInstallerBase {
public:
    void Install(Container& container) override {
        container.BindInstance(*_list);
        container.Bind<BattleObserversLoader>();
    }

private:
    DESCRIBE(BattleObserversInstaller, (ObserversInstallerBase));
};
REGISTER(BattleObserversInstaller);

} // namespace greenhold
