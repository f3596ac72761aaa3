/*
 * Makes raids, hands them to the timeline and follows each from its start to its result, its
 * notification and its save. Timeline factories, triggers, cheats and saved raids all come to
 * MakeRaid, which records the raid in _made and subscribes to its start and end. OnRaidStarted and
 * OnRaidFinished then keep Active up to date and raise Started and Finished, to which the
 * progression handler, feedbacks, notifications and saves listen. A won raid raises the completed
 * count, which in turn sets the power of raids made later.
 */
#include "game/settlement/defence/raids/TowerDefenceRunner.h"

#include <algorithm>

#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "game/core/cheats/Cheats.h"
#include "game/core/time/GameTimeService.h"
#include "game/core/time/LinearTimelineBehaviour.h"
#include "game/core/time/OccasionsTimeline.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/presentation/feedback/Feedbacks.h"
#include "game/settlement/construction/DestructibleBuildings.h"
#include "game/settlement/defence/enemies/CombatStatistic.h"

namespace greenhold::settlement {
namespace {

constexpr std::string_view CompletedKey = "CompletedRaidsCount";
constexpr std::string_view ActiveRaidsKey = "activeRaids";
constexpr int CheatDelay = 3;
// A raid brought back from the saves waits for the scene to settle.
constexpr int RestoreDelay = 1;

} // namespace

void TDRaidsProgression::LoadCompleted() {
    CompletedRaidsCount = _saveLoad.LoadWithin(CompletedKey, 1, 0, IntMax, SaveGroup::Default);
}

void TDRaidsProgression::SaveCompleted() {
    ++CompletedRaidsCount;
    _saveLoad.Save(CompletedKey, CompletedRaidsCount, SaveGroup::Default);
}

void TDRaidsProgression::Clear() {
    // Only the stored key goes; CompletedRaidsCount keeps its value in memory until LoadCompleted
    // runs again.
    _saveLoad.DeleteKey(CompletedKey, SaveGroup::Default);
}

TowerDefenceRunner::TowerDefenceRunner(std::vector<Ref<TDWay>> ways, const RaidsSettings& settings,
                                       OccasionsTimeline& timeline, GameTimeService& clock,
                                       ITimelineBehaviour& timelineBehaviour, TDRaidsProgression& progression,
                                       GameObserversUpdater& triggers, RaiderFactory& raiders, EnemiesFactory& enemies,
                                       LocationSurvivors& survivors, DestructibleBuildings& buildings,
                                       CameraController& camera)
    : _ways(std::move(ways)),
      _settings(settings),
      _timeline(timeline),
      _clock(clock),
      _progression(progression),
      _triggers(triggers),
      _services{raiders, enemies, survivors, buildings, camera} {
    // The factory passes false, so the raid is only made and returned here, and the timeline that
    // asked for it does the scheduling.
    const auto add = [&](TimelineEventType type, int wave) {
        timelineBehaviour.AddOccasionFactory(
            type, [this, wave](int time, const TimelineRecord&) { return StartRaidTypeIndex(wave, time, false); });
    };
    // The numbers are positions in _settings.Waves, so the order of the waves in the settings
    // matters: zombies first, insects second, raiders third.
    add(TimelineEventType::InsectsRaid, 1);
    add(TimelineEventType::ZombieRaid, 0);
    add(TimelineEventType::RaidersRaid, 2);
    for (int wave = 0; wave < 3; ++wave) {
        AddCheat(this, fmt::format("raid-{}", wave),
                 [this, wave] { StartRaidTypeIndex(wave, _clock.GameTimeElapsedSeconds + CheatDelay, true); });
    }
}

void TowerDefenceRunner::Initialize() {
    for (const StartRaidData& start : _settings.StartRaidTriggers) {
        // A trigger that has already happened, say before a restart, gets no listener, so its raid
        // is not started a second time.
        if (_triggers.IsHappened(*start.Trigger)) continue;
        // The listener keeps a pointer into _settings.StartRaidTriggers, so that list must stay in
        // place for as long as the listener can be called.
        const StartRaidData* entry = &start;
        _triggers.AddListener(*start.Trigger, this, [this, entry] { StartRaidNow(*entry); }, start.ObserverOrder);
    }
}

void TowerDefenceRunner::StartRaidNow(const StartRaidData& start) {
    // A trigger fires once, so it brings one raid.
    StartRaidTypeIndex(start.RaidIndex, _clock.GameTimeElapsedSeconds + start.DelaySeconds, true);
}

const WaveData& TowerDefenceRunner::GetWaveWithIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(_settings.Waves.size())) throw Error("No raid wave {}", index);
    return *_settings.Waves[static_cast<std::size_t>(index)];
}

const TDWay* TowerDefenceRunner::GetWayForWave(const WaveData& wave) const {
    // The first way that fits wins, so the order of _ways decides between several. When none fits,
    // the first way is used all the same; null comes back only if there is no way or that first
    // one is gone.
    for (const Ref<TDWay>& way : _ways)
        if (way && way->Fits(wave)) return way.Get();
    return _ways.empty() ? nullptr : _ways.front().Get();
}

int TowerDefenceRunner::GetRaidPower() const {
    const int count = _progression.CompletedRaidsCount;
    // A count of 0 gives 10, 1 gives 80 and 2 gives 110. As the count starts at 1, a new
    // location's first raid has 80.
    const int power = count == 0 ? 10 : 50 + 30 * count;
    Log::Info("RAID POWER {}", power);
    return power;
}

// The one place where raids are made, new or restored. The way must be an element of _ways,
// because it is looked up by address to get the position that the saves keep.
std::shared_ptr<TDRaid> TowerDefenceRunner::MakeRaid(int waveIndex, const TDWay& way, int power, int scheduledTime,
                                                     std::optional<SavedRaid> restored) {
    auto raid = std::make_shared<TDRaid>(this, _services, way, GetWaveWithIndex(waveIndex), power, std::move(restored));
    const auto wayIndex =
        std::ranges::find(_ways, &way, [](const Ref<TDWay>& each) { return each.Get(); }) - _ways.begin();
    // Recorded before subscribing, since the start and end handlers ignore a raid that they can't
    // find in _made.
    _made.push_back({raid, waveIndex, static_cast<int>(wayIndex), scheduledTime});
    _timeline.SubscribeStarted(raid, this, &TowerDefenceRunner::OnRaidStarted);
    _timeline.SubscribeEnded(raid, this, &TowerDefenceRunner::OnRaidFinished);
    return raid;
}

std::shared_ptr<TDRaid> TowerDefenceRunner::StartRaidTypeIndex(int index, int atTime, bool isCheat) {
    const TDWay* way = GetWayForWave(GetWaveWithIndex(index));
    if (!way) throw Error("The scene has no raid way");
    // Power is fixed when the raid is made, not when it starts: one made at count 1 keeps 80 even
    // if another raid is won before it sets off.
    const int power = GetRaidPower();
    std::shared_ptr<TDRaid> raid = MakeRaid(index, *way, power, atTime, std::nullopt);
    // The flag stands for triggers as well as cheats: with it set, nobody else would put the raid
    // on the timeline.
    if (isCheat) _timeline.AddOccasionSpecificTime(raid, atTime);
    return raid;
}

void TowerDefenceRunner::Restore(const std::vector<SavedRaid>& raids) {
    for (const SavedRaid& saved : raids) {
        // Checked here because GetWaveWithIndex throws on a bad index, which would stop the other
        // saved raids from coming back too.
        if (saved.Wave < 0 || saved.Wave >= static_cast<int>(_settings.Waves.size()) || saved.Way < 0 ||
            saved.Way >= static_cast<int>(_ways.size()) || !_ways[static_cast<std::size_t>(saved.Way)]) {
            Log::Warning("A saved raid of wave {} on way {} is not in this scene, and is left out", saved.Wave,
                         saved.Way);
            continue;
        }
        const TDWay& way = *_ways[static_cast<std::size_t>(saved.Way)];
        // Goes before the new raid is made, so that the slot's freshly laid raid is gone and the
        // slot is not fought twice.
        ForgetLaidAgain(saved.ScheduledTime);
        // It starts a second from now but keeps its original scheduled time, so that a later save
        // and restore still finds the right slot.
        _timeline.AddOccasionSpecificTime(MakeRaid(saved.Wave, way, saved.Power, saved.ScheduledTime, saved),
                                          _clock.GameTimeElapsedSeconds + RestoreDelay);
    }
}

// The timeline lays the slots at hand as the game starts, before the saves are back, and so lays again the slot of a
// raid that was under way.
void TowerDefenceRunner::ForgetLaidAgain(int scheduledTime) {
    // -1 means that the slot is unknown, so there is nothing to match.
    if (scheduledTime < 0) return;
    // One that has nothing to save has neither started nor been restored.
    const auto laid = std::ranges::find_if(
        _made, [&](const Made& each) { return each.ScheduledTime == scheduledTime && !each.Raid->Save(); });
    if (laid == _made.end()) return;
    // Taken off the timeline first, while the entry in _made still holds the raid that is being
    // passed.
    _timeline.RemoveOccasion(*laid->Raid);
    _made.erase(laid);
}

std::vector<SavedRaid> TowerDefenceRunner::Save() const {
    std::vector<SavedRaid> raids;
    for (const Made& made : _made) {
        std::optional<SavedRaid> saved = made.Raid->Save();
        // Skips raids that have not run or have ended, and those with no raiders left to walk in
        // line, whose free enemies are saved elsewhere.
        if (!saved || saved->Raiders.empty()) continue;
        // Wave and way are written as positions in _settings.Waves and _ways, which is how Restore
        // reads them; the way's own Index is not used for this.
        saved->Wave = made.Wave;
        saved->Way = made.Way;
        saved->ScheduledTime = made.ScheduledTime;
        raids.push_back(std::move(*saved));
    }
    return raids;
}

void TowerDefenceRunner::OnRaidStarted(IOccasion& occasion) {
    auto* raid = dynamic_cast<TDRaid*>(&occasion);
    if (!raid) return;
    const auto made = std::ranges::find(_made, raid, [](const Made& each) { return each.Raid.get(); });
    if (made == _made.end()) return;
    // Must come before Started is raised: TDRaidNotifications looks the raid up in Active to give
    // its tracker a share of it.
    Active.push_back(made->Raid);
    Started.Raise(*raid);
}

void TowerDefenceRunner::OnRaidFinished(IOccasion& occasion) {
    auto* raid = dynamic_cast<TDRaid*>(&occasion);
    if (!raid) return;
    const auto made = std::ranges::find(_made, raid, [](const Made& each) { return each.Raid.get(); });
    if (made == _made.end()) return;
    // Kept alive for its clean-up, which the timeline no longer waits for.
    Cleanup(made->Raid);
    // Compares with the raw pointer, as Cleanup erases from _made and the iterator above can't be
    // relied on after it. Leaving Active before Finished is raised lets listeners see
    // IsAnyRaidActive without this raid.
    std::erase_if(Active, [raid](const auto& each) { return each.get() == raid; });
    Finished.Raise(*raid);
}

Task<> TowerDefenceRunner::Cleanup(std::shared_ptr<TDRaid> raid) {
    // Not saved from here on: what is left of it are bodies.
    std::erase_if(_made, [&](const Made& each) { return each.Raid == raid; });
    // The by-value parameter lives in the coroutine, so the raid lasts through this wait even
    // after _made and Active have let it go.
    co_await raid->WaitForEndDieAnimationsAndCleanup().Completes();
}

void TDRaidProgressionHandler::Initialize() {
    _runner.Started.Subscribe(this, &TDRaidProgressionHandler::AddRaid);
    _runner.Finished.Subscribe(this, &TDRaidProgressionHandler::HandleResult);
}

void TDRaidProgressionHandler::AddRaid(TDRaid& raid) {
    // True means that it can still be won. A raid already in the map is left as it is, so its
    // events are not subscribed to twice.
    if (!_activeRaids.emplace(&raid, true).second) return;
    raid.RaiderDied.Subscribe(this, &TDRaidProgressionHandler::HandleRaiderDeath);
    raid.RaiderConverted.Subscribe(this, &TDRaidProgressionHandler::HandleRaiderConverted);
}

void TDRaidProgressionHandler::HandleRaiderConverted(TDRaid& raid) {
    if (const auto entry = _activeRaids.find(&raid); entry != _activeRaids.end()) entry->second = false;
}

const Destructible* TDRaidProgressionHandler::GateHealth() const {
    const DestructibleBuilding* gate = _buildings.TryGetBuilding(EstateGroup::GATE);
    // A gate at level 0 is treated like no gate at all.
    return gate && gate->Level() > 0 ? gate->GetDestructible() : nullptr;
}

bool TDRaidProgressionHandler::IsFinishedAndVictory(const TDRaid& raid) const {
    const auto entry = _activeRaids.find(&raid);
    // A raid that is not in the map is never a victory, nor is one that had a raider converted,
    // even if those enemies die later.
    if (entry == _activeRaids.end() || !entry->second || raid.HasAliveEnemies() || raid.HasAliveRaiders()) return false;
    // No gate, or one without health, counts as standing.
    const Destructible* gate = GateHealth();
    return !gate || gate->MaxHealth <= 0 || gate->IsAlive;
}

// Runs at each raider's death and passes only when nobody is left, so of three raiders the first
// two deaths do nothing. It relies on the dead raider having left the raid before the event. The
// count and the gate's healing wait for HandleResult.
void TDRaidProgressionHandler::HandleRaiderDeath(TDRaid& raid, Vec3 position) {
    if (!IsFinishedAndVictory(raid)) return;
    ++_combatStatistic.SuccessDefendRaidCount;
    RaidFinished.Raise(raid, true, position);
}

void TDRaidProgressionHandler::HandleResult(TDRaid& raid) {
    const auto entry = _activeRaids.find(&raid);
    if ((entry != _activeRaids.end() && !entry->second) || raid.HasAliveEnemies() || raid.HasAliveRaiders()) return;
    // Stays true when there is no built gate with health, so such a raid counts as won, in line
    // with IsFinishedAndVictory.
    bool counted = true;
    const DestructibleBuilding* gate = _buildings.TryGetBuilding(EstateGroup::GATE);
    // Repeats the test of GateHealth because that returns a const pointer, and the gate is healed
    // here.
    if (Destructible* health = gate && gate->Level() > 0 ? gate->GetDestructible() : nullptr;
        health && health->MaxHealth > 0) {
        // A fallen gate means a lost raid: it is neither counted nor healed.
        counted = health->IsAlive;
        if (counted) health->RestoreHealth(health->MaxHealth);
    }
    if (entry != _activeRaids.end()) _activeRaids.erase(entry);
    raid.RaiderDied.Unsubscribe(this, &TDRaidProgressionHandler::HandleRaiderDeath);
    raid.RaiderConverted.Unsubscribe(this, &TDRaidProgressionHandler::HandleRaiderConverted);
    // The next raid made is 30 stronger, for example 110 instead of 80 as the count goes from 1 to
    // 2.
    if (counted) _raidsProgression.SaveCompleted();
}

TowerDefenceFeedbacks::TowerDefenceFeedbacks(TowerDefenceRunner& runner, Feedbacks& feedbacks) {
    // Started and Finished don't tell won from lost, so both sounds of a raid play whatever its
    // result.
    runner.Started.Subscribe(this, [&feedbacks](TDRaid&) { feedbacks.Play(FeedbackType::RaidStarted); });
    runner.Finished.Subscribe(this, [&feedbacks](TDRaid&) { feedbacks.Play(FeedbackType::RaidStopped); });
}

REGISTER(TdRaidAvgPositionTracker);

TDRaidNotifications::TDRaidNotifications(TowerDefenceRunner& runner, InGameNotifications& notifications)
    : _notifications(notifications) {
    runner.Started.Subscribe(this, [this, &runner](TDRaid& raid) {
        using enum InGameNotificationType;
        const TDRaidEnemyType kind = raid.EnemyType();
        // Any kind other than zombies and raiders is shown as insects.
        const InGameNotificationType type = kind == TDRaidEnemyType::Zombie   ? ZombiesTdRaid
                                            : kind == TDRaidEnemyType::Raider ? RaidersTdRaid
                                                                              : InsectsTdRaid;
        Object& tracker = Object::Create("Raid");
        const auto active = std::ranges::find(runner.Active, &raid, &std::shared_ptr<TDRaid>::get);
        // The tracker shares ownership of the raid, so the raid can't go while the tracker still
        // asks it for a position.
        if (active != runner.Active.end()) tracker.Add<TdRaidAvgPositionTracker>().SetRaid(*active);
        // Placed at once, so the notification does not point at the origin until the tracker's
        // first update.
        tracker.SetPosition(raid.GetAverageRaidersPosition());
        _shown[&raid] = {&tracker, _notifications.AddNotification(type, &tracker)};
    });
    runner.Finished.Subscribe(this, [this](TDRaid& raid) {
        const auto shown = _shown.find(&raid);
        if (shown == _shown.end()) return;
        // The entry was given the tracker as its target, so it is removed before the tracker is
        // destroyed.
        _notifications.Notifications.Remove(shown->second.Entry);
        if (shown->second.Tracker) Destroy(*shown->second.Tracker);
        _shown.erase(shown);
    });
}

LoadingResultType TDRaidsSaves::Load() {
    // With nothing saved, the empty list restores no raid.
    _runner.Restore(_saveLoad.Load(ActiveRaidsKey, std::vector<SavedRaid>(), SaveGroup::Enemies));
    // An ended raid is counted and rewarded at once, and must not come back to be fought and paid again.
    _runner.Finished.Subscribe(this, [this](TDRaid&) { OnAppSave(); });
    return LoadingResultType::OK;
}

void TDRaidsSaves::OnAppSave() {
    // Writes the whole list anew each time, so a raid that has ended drops out of the saves by
    // being absent from it.
    _saveLoad.Save(ActiveRaidsKey, _runner.Save(), SaveGroup::Enemies);
}

} // namespace greenhold::settlement
