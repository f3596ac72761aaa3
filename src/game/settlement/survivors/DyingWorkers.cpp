/*
 * Decides when a common worker begins to die, lets the dying run out on the game clock and clears
 * up after the death. Registration hooks a worker's hits and health; a hit may start agony or
 * poisoning, Tick compares the start time with the clock, and PermanentKill takes the worker out,
 * after which a click on the notification buries the body. The saves listen for the start and the
 * end of a dying and hand the stored codes back through Restore at load.
 */
#include "game/settlement/survivors/DyingWorkers.h"
#include "game/settlement/survivors/RadioTower.h"

#include <cmath>

#include "engine/async/Waits.h"
#include "engine/base/Time.h"
#include "engine/di/Container.h"
#include "engine/di/Context.h"
#include "engine/tween/Tween.h"
#include "game/core/time/GameTimeService.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/core/utility/ObjectDestroyer.h"
#include "game/presentation/effects/VFXFactory.h"
#include "game/settlement/hud/InGameNotifications.h"
#include "game/settlement/survivors/WorkerToBuildingAssignator.h"

namespace greenhold::settlement {
namespace {

// Radiation right after a wound does not poison: the wound has the say.
constexpr float RadiationAfterHitSeconds = 3;

// Binds the dying, or, with the feature off, a settlement where nobody dies; the radio tower's numbers either way.
class DyingWorkersInstaller : public Installer {
    void Install(Container& container) override {
        container.BindInstance(*_radioTowerSettings);
        container.Bind<RadioTower>();
        if (!_featureEnabled) {
            container.Bind<DummyDyingWorkers>();
            return;
        }
        container.BindInstance(*_settings);
        // Created at once and not on first request, because its constructor is what subscribes to
        // the survivors.
        container.Bind<DyingWorkers>().NonLazy();
        container.Bind<DyingWorkersSaves>();
    }

    bool _featureEnabled = true;
    DyingWorkersSettings* _settings = nullptr;
    RadioTowerSettings* _radioTowerSettings = nullptr;

    DESCRIBE(DyingWorkersInstaller, (Installer), _featureEnabled, _settings, _radioTowerSettings);
};

// A click on a dead worker's notification, which has shown the body, lays it to rest: a second later a puff of dust
// rises where it lies, and after another second it sinks into the ground over two, and is gone.
class BuryDeadWorkerHandler : public NotificationClickHandlerSO {
public:
    std::unique_ptr<NotificationClick> MakeClick(Container& scene) const override { return scene.Create<Burial>(); }

private:
    struct Burial : NotificationClick {
        static constexpr float EffectDelay = 1;
        static constexpr float SinkDelay = 1;
        static constexpr float SinkSeconds = 2;
        static constexpr float SunkHeight = -2;

        Burial(DyingWorkers& dyingWorkers, ObjectDestroyer& destroyer, VFXFactory& effects)
            : Workers(dyingWorkers), Destroyer(destroyer), Effects(effects) {}

        void HandleClick(const InGameNotification& notification, Scope*) override {
            auto& bodies = Workers.BodiesToDispose;
            // The reason is the body itself: PermanentKill puts the same object into this list and
            // into the notification. An entry may have turned empty since, if the body was
            // destroyed in another way.
            const auto body = std::ranges::find(bodies, notification.Reason);
            if (body == bodies.end() || !*body) return;
            const Ref<Object> laid = *body;
            // Off the list at once, so that a second click finds nothing to bury.
            bodies.erase(body);
            LayToRest(laid);
        }

        Task<> LayToRest(Ref<Object> body) {
            co_await Delay(EffectDelay);
            if (!body) co_return;
            const Vec3 at = body->Position();
            Effects.Create(VFXType::WorkerDie, {at.x, 0, at.z}, Euler({-90, 0, 0}), true);
            Tween::MoveY(this, body, SunkHeight, SinkSeconds).Delay(SinkDelay).OnComplete([this, body] {
                if (!body) return;
                body->SetActive(false);
                Destroyer.Add(*body);
            });
        }

        DyingWorkers& Workers;
        ObjectDestroyer& Destroyer;
        VFXFactory& Effects;
    };

    DESCRIBE(BuryDeadWorkerHandler, (NotificationClickHandlerSO));
};

} // namespace

REGISTER(BuryDeadWorkerHandler);
REGISTER(DyingWorkersSettings);
REGISTER(RadioTowerSettings);
REGISTER(DyingWorkersInstaller);

DyingWorkers::DyingWorkers(const DyingWorkersSettings& settings, LocationSurvivors& survivors, GameTimeService& clock,
                           GameObserversUpdater& triggers, InGameNotifications& notifications,
                           WorkerToBuildingAssignator& assignator)
    : _settings(settings),
      _survivors(survivors),
      _clock(clock),
      _triggers(triggers),
      _notifications(notifications),
      _assignator(assignator),
      _radiationModificator(this, 10000, [this](float value) { return value * _settings.RadiationSpeedModificator; }) {
    survivors.InGame.SubscribeForEach(this, &DyingWorkers::Register);
    survivors.InGame.SubscribeRemove(this, &DyingWorkers::Unregister);
    clock.NewDay.Subscribe(this, [this] { _diedToday = 0; });
    WaitForTrigger();
}

Task<> DyingWorkers::WaitForTrigger() {
    co_await Until([this] { return _triggers.IsInitialized(); });
    // With no trigger set the flag stays false, so nobody falls and no dying runs out. With one
    // that has already happened the flag is turned on at once, without a listener.
    if (!_settings.CanDieTrigger || _triggers.IsHappened(*_settings.CanDieTrigger)) {
        _dieTriggerEnabled = _settings.CanDieTrigger != nullptr;
        co_return;
    }
    _triggers.AddListener(*_settings.CanDieTrigger, this, [this] { _dieTriggerEnabled = true; });
}

void DyingWorkers::Tick() {
    if (!_dieTriggerEnabled) return;
    const int now = _clock.GameTimeElapsedSeconds;
    for (DyingWorker& worker : _workers) {
        if (worker.AgonyStartTime == 0) continue;
        const InGameSurvivor& survivor = *worker.Survivor;
        // The comparison is strict: agony begun at second 100 with a duration of 60 still holds at
        // 160 and ends at 161. After a load, a start that lies far enough back ends in death as
        // soon as the trigger allows it.
        const bool isOver = (survivor.IsAgony && worker.AgonyStartTime + _settings.AgonyDuration < now) ||
                            (survivor.IsRadiationPoison && worker.AgonyStartTime + _settings.RadiationDuration < now);
        // A death changes the list, so the next has to wait for the next frame.
        if (isOver) return PermanentKill(*worker.Survivor);
    }
}

void DyingWorkers::Dispose() {
    AgonyGet.Clear();
    PermanentDie.Clear();
}

void DyingWorkers::PermanentKill(InGameSurvivor& survivor) {
    // A listener of PermanentDie may destroy the survivor. This reference then turns empty, and
    // the checks on it below keep the destroyed object from being used.
    Ref<InGameSurvivor> body(survivor);
    survivor.IsAgony = true;
    BodiesToDispose.emplace_back(survivor.Owner());
    PermanentDie.Raise(survivor);
    if (body) {
        // A building that kept the dead on its list would wait for them for ever, and take nobody in their place.
        _assignator.RemoveWorkerFromAllBuildings(survivor.Soul());
        _survivors.RemoveInGame(survivor);
    }
    std::erase_if(_workers, [&](const DyingWorker& worker) { return worker.Survivor == body; });
    // Deaths of every cause pass through here, so one that was ordered directly uses up the day's
    // share as well.
    ++_diedToday;
    if (body) _notifications.AddNotification(InGameNotificationType::WorkerDied, Ref<Object>(body->Owner()));
}

void DyingWorkers::KillWorkersImmediately() {
    if (!_workers.empty()) PermanentKill(*_workers.back().Survivor);
}

// Rounding down spares small settlements: at 0.25, 3 common workers give 0 and 8 give 2. Those
// dying now and those dead today both come off that number. With 8 workers and one dying, another
// may fall; if one has also died today, 2 - 1 - 1 leaves 0 and nobody may.
bool DyingWorkers::IsNewDieAllowed() const {
    if (!_dieTriggerEnabled) return false;
    const auto commonWorkers =
        std::ranges::count_if(_survivors.All, [](const Survivor* soul) { return soul->Data.IsCommonWorker; });
    const int allowed =
        static_cast<int>(std::floor(_settings.MaxDeadPerDayPercent * static_cast<float>(commonWorkers)));
    const auto dying =
        std::ranges::count_if(_workers, [](const DyingWorker& worker) { return worker.AgonyStartTime > 0; });
    const int free = allowed - static_cast<int>(dying);
    return free >= 1 && free - _diedToday > 0;
}

void DyingWorkers::Restore(std::map<std::string, int> agonySaves) {
    // Stored before the walk, because RestoreSaved reads it, and kept afterwards for workers who
    // register later.
    _agonySaves = std::move(agonySaves);
    for (DyingWorker& worker : _workers) RestoreSaved(worker);
}

void DyingWorkers::Register(const Ref<InGameSurvivor>& survivor) {
    if (!survivor->Soul().Data.IsCommonWorker || Find(*survivor)) return;
    Destructible& destructible = *survivor->GetDestructible();
    destructible.Health.Changed.Subscribe(this, &DyingWorkers::OnHealthChanged);
    destructible.Hitted.Subscribe(this, &DyingWorkers::OnHitted);
    // The wound lives behind a pointer because a timer holds its address, while the list moves its
    // elements as it grows or shrinks.
    RestoreSaved(_workers.emplace_back(
        DyingWorker{.Survivor = survivor, .LastWound = std::make_unique<DyingWorker::Wound>(this)}));
}

void DyingWorkers::Unregister(const Ref<InGameSurvivor>& survivor) {
    DyingWorker* worker = Find(*survivor);
    if (!worker) return;
    Destructible& destructible = *survivor->GetDestructible();
    destructible.Hitted.Unsubscribe(this);
    destructible.Health.Changed.Unsubscribe(this);
    std::erase_if(_workers, [&](const DyingWorker& each) { return each.Survivor == survivor; });
}

// Workers of one kind share the key of their code, so a code goes to one of them alone, and never to a second while
// the first is still here: otherwise every worker of the kind would fall after a restart.
void DyingWorkers::RestoreSaved(DyingWorker& worker) {
    if (worker.AgonyStartTime > 0) return;
    const std::string& key = worker.Survivor->Soul().UID;
    const auto saved = _agonySaves.find(key);
    if (saved == _agonySaves.end() || saved->second < CodeBase) return;
    if (std::ranges::any_of(_workers, [&](const DyingWorker& each) { return each.CodeKey == key; })) return;
    InGameSurvivor& survivor = *worker.Survivor;
    // Takes apart what OnAgonyGet put together: 200000500 divided by 100000000 is 2, poisoning,
    // and the remainder 500 is the game second it began. AgonyGet is not raised here, as the code
    // is already saved.
    switch (saved->second / CodeBase) {
        case AgonyCode: survivor.IsAgony = true; break;
        case PoisonCode:
            // The slowdown is not saved with it, so it is put back here.
            survivor.MoveSpeed.AddModificator(_radiationModificator);
            survivor.IsRadiationPoison = true;
            break;
        default: return;
    }
    worker.AgonyStartTime = saved->second % CodeBase;
    worker.CodeKey = key;
}

// The share is asked last, as radiation hits every worker off the green in every frame.
void DyingWorkers::OnHitted(float, DamageType type, Vec3, Destructible& destructible) {
    DyingWorker* worker = Find(destructible);
    if (!worker || worker->AgonyStartTime > 0) return;
    const float ratio = destructible.Health.Value() / destructible.MaxHealth;
    if (type == DamageType::Radiation) {
        if (worker->RadiationImpacted || ratio > _settings.RadiationThreshold) return;
        if (worker->LastWound->IsFresh || !IsNewDieAllowed()) return;
        worker->RadiationImpacted = true;
        return StartPoisoning(*worker);
    }
    if (!IsNewDieAllowed()) return;
    DyingWorker::Wound& wound = *worker->LastWound;
    wound.IsFresh = true;
    // Drops the timer of an earlier wound, so the 3 seconds count from the last one. Wounded at 0
    // and at 2 seconds, the worker cannot be poisoned until 5; the first timer would have ended
    // that at 3.
    wound.CancelWork();
    After(&wound, RadiationAfterHitSeconds, [&wound] { wound.IsFresh = false; });
    if (!worker->LowHealth && ratio <= _settings.DamageThreshold) {
        worker->LowHealth = true;
        StartAgony(*worker);
    }
}

void DyingWorkers::OnHealthChanged(float health, Destructible* destructible) {
    DyingWorker* worker = destructible ? Find(*destructible) : nullptr;
    // Full health clears the two marks only. AgonyStartTime stays as it is, so OnHitted still
    // turns away a worker who has begun to die, and healing does not restart the countdown.
    if (!worker || health < destructible->MaxHealth) return;
    worker->LowHealth = false;
    worker->RadiationImpacted = false;
}

// The flag comes first and the event last: the saves read IsAgony when the event is raised and
// would otherwise store a kind of 0. The key claims the code, so that RestoreSaved does not give
// it to another worker of the same kind.
void DyingWorkers::StartAgony(DyingWorker& worker) {
    worker.Survivor->IsAgony = true;
    worker.AgonyStartTime = _clock.GameTimeElapsedSeconds;
    worker.CodeKey = worker.Survivor->Soul().UID;
    AgonyGet.Raise(*worker.Survivor);
}

void DyingWorkers::StartPoisoning(DyingWorker& worker) {
    // Multiplies the pace, so at 0.7 a speed of 10 becomes 7. As with agony, the poison flag has
    // to be set before the event, which makes the saves choose the kind by it.
    worker.Survivor->MoveSpeed.AddModificator(_radiationModificator);
    worker.Survivor->IsRadiationPoison = true;
    worker.AgonyStartTime = _clock.GameTimeElapsedSeconds;
    worker.CodeKey = worker.Survivor->Soul().UID;
    AgonyGet.Raise(*worker.Survivor);
}

DyingWorkers::DyingWorker* DyingWorkers::Find(const InGameSurvivor& survivor) {
    const auto found =
        std::ranges::find_if(_workers, [&](const DyingWorker& each) { return &*each.Survivor == &survivor; });
    return found == _workers.end() ? nullptr : &*found;
}

// The pointer leads into the list and holds only until a worker is added or removed. Null is an
// ordinary result, as survivors who are not common workers are not registered.
DyingWorkers::DyingWorker* DyingWorkers::Find(const Destructible& destructible) {
    const auto found = std::ranges::find_if(
        _workers, [&](const DyingWorker& each) { return each.Survivor->GetDestructible() == &destructible; });
    return found == _workers.end() ? nullptr : &*found;
}

LoadingResultType DyingWorkersSaves::Load() {
    _saves = _saveLoad.Load(Key, std::map<std::string, int>{}, SaveGroup::Workers);
    _dyingWorkers.Restore(_saves);
    _dyingWorkers.AgonyGet.Subscribe(this, &DyingWorkersSaves::OnAgonyGet);
    _dyingWorkers.PermanentDie.Subscribe(this, &DyingWorkersSaves::OnPermanentDie);
    return LoadingResultType::OK;
}

void DyingWorkersSaves::OnAgonyGet(InGameSurvivor& survivor) {
    const int kind = survivor.IsAgony             ? DyingWorkers::AgonyCode
                     : survivor.IsRadiationPoison ? DyingWorkers::PoisonCode
                                                  : 0;
    // Agony begun at second 500 is stored as 100000500 and poisoning as 200000500, both within a
    // 32-bit int. The second has to stay below CodeBase, or it would spill over into the kind.
    _saves[survivor.Soul().UID] = kind * DyingWorkers::CodeBase + _clock.GameTimeElapsedSeconds;
    _saveLoad.Save(Key, _saves, SaveGroup::Workers);
}

void DyingWorkersSaves::OnPermanentDie(InGameSurvivor& survivor) {
    // Someone killed without having been dying may have no entry; erasing a missing key does
    // nothing.
    _saves.erase(survivor.Soul().UID);
    _saveLoad.Save(Key, _saves, SaveGroup::Workers);
}

} // namespace greenhold::settlement
