/*
 * Brings a boss along a raid way as an occasion on the timeline, started by the timeline itself,
 * by a trigger or by a cheat. The runner makes the occasion and hears it start and end; the
 * occasion makes the boss, sends him at the gate and either removes him or turns him into a
 * free-roaming enemy. The boss reference drives it all: the occasion is under way while he exists
 * and lives, and the runner keeps it in _made until he is gone. The notifications follow the
 * runner's Started and Finished.
 */
#include "game/settlement/defence/boss/BossRaidRunner.h"

#include <algorithm>

#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/di/Context.h"
#include "game/core/cheats/Cheats.h"
#include "game/core/time/GameTimeService.h"
#include "game/core/time/LinearTimelineBehaviour.h"
#include "game/core/time/OccasionsTimeline.h"
#include "game/core/time/TimelineUI.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/presentation/camera/CameraController.h"
#include "game/settlement/combat/Destructible.h"
#include "game/settlement/construction/DestructibleBuildings.h"
#include "game/settlement/defence/enemies/EnemiesFactory.h"
#include "game/settlement/defence/raids/RaiderFactory.h"
#include "game/settlement/defence/raids/TowerDefenceRunner.h"
#include "game/settlement/survivors/InGameSurvivor.h"
#include "game/settlement/survivors/LocationSurvivors.h"

namespace greenhold::settlement {
namespace {

// The longest that the camera goes along with the boss as he comes.
constexpr float FollowSeconds = 60;
// Launches by a trigger or by hand wait a game second.
constexpr int LaunchDelay = 1;

} // namespace

REGISTER(BossRaidConfig);
REGISTER(BossRaidStartObserver);

void BossRaidConfig::Validate() const {
    for (const BossRaidLaunchData& launch : LaunchData)
        if (!launch.Observer.Trigger || !launch.BossData) throw Error("a boss launch needs its trigger and bossData");
}

// The occasion

BossTdRaidOccasion::BossTdRaidOccasion(Scope* parent, const BossRaidServices& services, const TDWay& way,
                                       const RaidBossData& data)
    : Scope(parent), _services(services), _way(way), _data(data), _visibleData(*data.VisibleData) {}

Task<> BossTdRaidOccasion::Run() {
    _boss = co_await _services.Raiders.CreateBossRaider(&_data, &_way);
    if (!_boss) throw Error("The boss of {} could not be made", _data.Name());
    _boss->Arrived.Subscribe(this, &BossTdRaidOccasion::HandleArrived);
    _boss->Finished.Subscribe(this, &BossTdRaidOccasion::HandleFinished);
    // Not awaited, so that Run ends once the boss is made and the camera goes along on its own.
    FollowBoss();
}

Task<> BossTdRaidOccasion::FollowBoss() {
    const int following = _services.Camera.StartFollowing();
    // One step of the view a frame, until he is down or at the fire, the player takes the view, or the time is up.
    co_await Until(
        [this, following] {
            return !_boss || _boss->IsDead() || _hasArrived ||
                   !_services.Camera.FollowStep(following, _boss->Owner().Position());
        },
        FollowSeconds);
}

// A boss that was handed over as an enemy does not count as killed, whatever state he was left in.
bool BossTdRaidOccasion::IsBossKilled() const {
    return !_isConverting && _boss && _boss->IsDead();
}

// Ends when the boss dies or his object is destroyed, which covers the conversion as well, since
// that destroys him once the enemy stands in his place.
Task<> BossTdRaidOccasion::Execution() {
    co_await While([this] { return IsUnderWay(); });
}

bool BossTdRaidOccasion::IsUnderWay() const {
    // A boss that has no state yet is still coming.
    return _boss && !_boss->IsDead();
}

// A gate of level 0 counts as no gate. Without a living one there is nothing to attack, so the
// boss becomes an enemy at once. The flag also ends the camera's following.
void BossTdRaidOccasion::HandleArrived() {
    _hasArrived = true;
    DestructibleBuilding* gate = _services.Buildings.TryGetBuilding(EstateGroup::GATE);
    Destructible* health = gate && gate->Level() > 0 ? gate->GetDestructible() : nullptr;
    if (health && health->IsAlive)
        _boss->AttackTarget(*health);
    else
        ConvertBossToEnemy();
}

void BossTdRaidOccasion::HandleFinished(bool isSucceed) {
    if (!isSucceed) {
        ConvertBossToEnemy();
        return;
    }
    // Destroying him empties _boss, which is what Cleanup waits for.
    if (_boss) Destroy(_boss->Owner());
    DestructibleBuilding* gate = _services.Buildings.TryGetBuilding(EstateGroup::GATE);
    Destructible* health = gate && gate->Level() > 0 ? gate->GetDestructible() : nullptr;
    // Only a gate that still stands is healed; one that has fallen stays down.
    if (health && health->MaxHealth > 0 && health->IsAlive) health->RestoreHealth(health->MaxHealth);
}

Task<> BossTdRaidOccasion::ConvertBossToEnemy() {
    // Once, however often the boss reports while it is handed over.
    if (_isConverting || !_boss) co_return;
    // Set before the wait, so that a second report that comes during it returns above.
    _isConverting = true;
    Ref<RaiderBoss> boss = _boss;
    Ref<Enemy> enemy = co_await _services.Enemies.ConvertFromBoss(boss);
    // He may have gone during the wait. Until this point he stays in the scene, which keeps the
    // occasion under way while the enemy is made.
    if (boss) {
        boss->Clear();
        Destroy(boss->Owner());
    }
    if (enemy && enemy->IsAlive()) enemy->SetTarget(GetWorkerTarget());
}

// Takes the first fit survivor in list order, not the nearest, and gives null if there is none.
InGameSurvivor* BossTdRaidOccasion::GetWorkerTarget() const {
    for (const Ref<InGameSurvivor>& survivor : _services.Survivors.InGame) {
        if (!survivor || !survivor->Owner().IsActiveInHierarchy()) continue;
        const SurvivorData& data = survivor->Soul().Data;
        // Fighters stand their ground, and this settlement's robots have no energy to lose.
        if (data.IsFighter || data.IsRobot) continue;
        return survivor.Get();
    }
    return nullptr;
}

// The runner

BossRaidRunner::BossRaidRunner(std::vector<Ref<TDWay>> ways, const RaidBossData& data, const BossRaidConfig& config,
                               OccasionsTimeline& timeline, GameTimeService& clock,
                               ITimelineBehaviour& timelineBehaviour, GameObserversUpdater& triggers,
                               RaiderFactory& raiders, EnemiesFactory& enemies, LocationSurvivors& survivors,
                               DestructibleBuildings& buildings, CameraController& camera)
    : _ways(std::move(ways)),
      _data(data),
      _config(config),
      _timeline(timeline),
      _clock(clock),
      _triggers(triggers),
      _services{raiders, enemies, survivors, buildings, camera} {
    // Passes false because the timeline asked for this raid itself, so StartRaid only returns it
    // and does not add it.
    timelineBehaviour.AddOccasionFactory(
        TimelineEventType::BossRaid, [this](int time, const TimelineRecord&) { return StartRaid(_data, time, false); });
    AddCheat(this, "boss-raid", &BossRaidRunner::ActivateBossRaid);
}

void BossRaidRunner::Initialize() {
    for (const BossRaidLaunchData& launch : _config.LaunchData) {
        const ObserverTriggerInfo& observer = launch.Observer;
        // One that has fired already has brought its boss, or never will in this scene.
        if (!observer.Trigger || _triggers.IsHappened(*observer.Trigger)) continue;
        const RaidBossData* boss = launch.BossData;
        _triggers.AddListener(
            *observer.Trigger, this, [this, boss] { ActivateSelectedBossRaid(*boss); },
            observer.IsOverrideOrder ? observer.OverrideOrder : 0);
    }
}

// The first way with the index wins if several share it.
const TDWay* BossRaidRunner::FindWay(int index) const {
    for (const Ref<TDWay>& way : _ways)
        if (way && way->Index == index) return way.Get();
    return nullptr;
}

std::shared_ptr<BossTdRaidOccasion> BossRaidRunner::StartRaid(const RaidBossData& data, int atTime, bool isCheat) {
    // Every boss takes the way that the runner's own boss names, which is the one the defenders go to.
    const TDWay* way = FindWay(_data.WayIndex);
    if (!way) throw Error("The scene has no raid way {} for its boss", _data.WayIndex);
    auto raid = std::make_shared<BossTdRaidOccasion>(this, _services, *way, data);
    _made.push_back(raid);
    // Subscribed before the raid is put on the timeline, so that its start cannot be missed.
    _timeline.SubscribeStarted(raid, this, &BossRaidRunner::OnRaidStarted);
    _timeline.SubscribeEnded(raid, this, &BossRaidRunner::OnRaidEnded);
    // True for launches by trigger as well as by cheat: it means that the raid has to be put on
    // the timeline here.
    if (isCheat) _timeline.AddOccasionSpecificTime(raid, atTime);
    return raid;
}

void BossRaidRunner::ActivateBossRaid() {
    ActivateSelectedBossRaid(_data);
}

void BossRaidRunner::ActivateSelectedBossRaid(const RaidBossData& data) {
    // At game second 120 the raid is set for 121.
    StartRaid(data, _clock.GameTimeElapsedSeconds + LaunchDelay, true);
}

void BossRaidRunner::OnRaidStarted(IOccasion& occasion) {
    auto* raid = dynamic_cast<BossTdRaidOccasion*>(&occasion);
    if (!raid) return;
    IsActive = true;
    Started.Raise(*raid);
}

void BossRaidRunner::OnRaidEnded(IOccasion& occasion) {
    auto* raid = dynamic_cast<BossTdRaidOccasion*>(&occasion);
    if (!raid) return;
    IsActive = false;
    // Found by address, since the event gives a plain reference. Cleanup takes its own shared
    // pointer, which keeps the raid alive through its wait.
    const auto made = std::ranges::find(_made, raid, &std::shared_ptr<BossTdRaidOccasion>::get);
    if (made != _made.end()) Cleanup(*made);
    Finished.Raise(*raid);
}

Task<> BossRaidRunner::Cleanup(std::shared_ptr<BossTdRaidOccasion> raid) {
    // Kept while its boss lies there: the body reports its death to it, and it takes the body away.
    co_await While([&raid] { return raid->Boss() != nullptr; }, DeathRaiderBossState::FinishDelay + 1);
    // Reached with a boss only when the wait ran out, so a body that nobody took away does not
    // stay in the scene.
    if (RaiderBoss* boss = raid->Boss()) Destroy(boss->Owner());
    std::erase(_made, raid);
}

// Notifications

BossRaidNotifications::BossRaidNotifications(BossRaidRunner& runner, InGameNotifications& notifications)
    : _notifications(notifications) {
    runner.Started.Subscribe(this, [this](BossTdRaidOccasion& raid) {
        // One notification a raid, even if its start is reported twice.
        if (_shown.contains(&raid)) return;
        Ref<Object> reason;
        if (RaiderBoss* boss = raid.Boss()) reason = &boss->Owner();
        _shown[&raid] = _notifications.AddNotification(InGameNotificationType::BossTdRaid, reason);
    });
    runner.Finished.Subscribe(this, [this](BossTdRaidOccasion& raid) {
        const auto shown = _shown.find(&raid);
        if (shown == _shown.end()) return;
        _notifications.Notifications.Remove(shown->second);
        // The key is an address that a later raid may get again; left in the map, it would keep
        // that raid's notification from showing.
        _shown.erase(shown);
    });
}

// The trigger

void BossRaidStartObserver::Validate() const {
    // Holds dereferences the entries without a check, so a missing one is refused here.
    if (std::ranges::find(ToBuild, nullptr) != ToBuild.end()) throw Error("toBuild names a trigger that is missing");
}

namespace {

struct BossRaidDue : TriggerWatch {
    BossRaidDue(const BossRaidStartObserver& trigger, TDRaidsProgression& progression, IObserversState& triggers)
        : Trigger(trigger), Progression(progression), Triggers(triggers) {}

    // With CompleteRaidsCount at 2, a count of 2 means one raid won and fails, while 3 means two
    // and passes. An empty ToBuild asks for nothing more.
    bool Holds() const override {
        // The count starts at 1, so the raids won are one fewer.
        if (Progression.CompletedRaidsCount - 1 < Trigger.CompleteRaidsCount) return false;
        return std::ranges::all_of(Trigger.ToBuild,
                                   [this](const GameObserver* each) { return Triggers.IsHappened(*each); });
    }

    // Held by reference, so the trigger must outlive its watch.
    const BossRaidStartObserver& Trigger;
    TDRaidsProgression& Progression;
    IObserversState& Triggers;
};

} // namespace

std::unique_ptr<TriggerWatch> BossRaidStartObserver::Watch(Container& scene) const {
    return scene.Create<BossRaidDue>(*this);
}

// The installer

namespace {

// Binds the boss raids; the ways are those of the raids, below the same object.
class BossRaidInstaller : public Installer {
public:
    // Install dereferences both, so neither may be null by then.
    void Validate() const {
        if (!_bossData || !_config) throw Error("bossData and config are needed");
    }

private:
    void Install(Container& container) override {
        container.BindInstance(*_bossData);
        container.BindInstance(*_config);
        container.Bind<BossRaidRunner>(Ways());
        container.Bind<BossRaidNotifications>().NonLazy();
    }

    std::vector<Ref<TDWay>> Ways() const {
        std::vector<Ref<TDWay>> ways;
        // Ways that are switched off are taken too, so that FindWay can still find them. The list
        // is made once, at the binding; ways added later are not in it.
        for (TDWay* way : Owner().GetAllInChildren<TDWay>(Inactive::Include)) ways.emplace_back(way);
        return ways;
    }

    RaidBossData* _bossData = nullptr;
    BossRaidConfig* _config = nullptr;

    DESCRIBE(BossRaidInstaller, (Installer), _bossData, _config);
};

REGISTER(BossRaidInstaller);

} // namespace
} // namespace greenhold::settlement
