/*
 * Keeps a tower's level, its current stats and damage, and puts the assigned worker into a seat of
 * the present view. A new view replaces the list of seats, so seated workers are taken off first
 * and seated again after the frame. Seating is a task that waits for the worker's looks and then
 * arms a free seat with a new shooter. The waits run under _seating, and what held before them is
 * checked again afterwards.
 */
#include "game/settlement/defence/towers/WatchTower.h"

#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "game/settlement/combat/Destructible.h"
#include "game/settlement/combat/Enemies.h"
#include "game/settlement/combat/HealthBars.h"
#include "game/settlement/defence/towers/TowerShooters.h"
#include "game/settlement/survivors/InGameSurvivor.h"

namespace greenhold::settlement {

REGISTER(WatchTower);

void WatchTower::Inject(Enemies& enemies, HealthBars& healthBars, ObjectPool& objectPool) {
    _enemies = &enemies;
    _healthBars = &healthBars;
    _objectPool = &objectPool;
}

void WatchTower::Validate() const {
    if (Stats.empty()) throw Error("it needs the stats of at least one level");
    if (!_foot) throw Error("it needs the foot of its ladder");
}

int WatchTower::BuildingId() const {
    return Owner().GetInParents<BuildingPlace>()->BuildingId;
}

IWatchTowerShooter* WatchTower::MannedSeat() const {
    for (const Ref<IWatchTowerShooter>& seat : _seats)
        if (seat && seat->Seated()) return seat.Get();
    return nullptr;
}

bool WatchTower::IsManned() const {
    return MannedSeat() != nullptr;
}

// At scene start this runs after the view, so a level past the table gets its tenths.
void WatchTower::OnGroupLevelChanged(int level) {
    SetLevel(level, true);
}

// During play this runs after the group level, and keeps to the table's entries.
void WatchTower::OnViewUpdated(int level, Object& view) {
    SetLevel(level, false);
    // The workers are noted and their seats emptied before ReadSeats drops the old list; after
    // that the tower could no longer reach those seats to take them off.
    std::vector<Ref<InGameSurvivor>> seated;
    for (const Ref<IWatchTowerShooter>& seat : _seats) {
        if (!seat || !seat->Seated()) continue;
        seated.emplace_back(*seat->Seated());
        seat->Remove();
    }
    ReadSeats(view);
    for (const Ref<InGameSurvivor>& worker : seated) Reseat(worker);
}

void WatchTower::ReadSeats(Object& view) {
    _seats.clear();
    for (IWatchTowerShooter* seat : view.GetAllInChildren<IWatchTowerShooter>(Inactive::Include))
        _seats.emplace_back(seat);
}

// A level of zero or below is ignored and leaves the former level and stats in place. Stats must
// hold at least one entry, as Validate demands, or there is nothing to read.
void WatchTower::SetLevel(int level, bool beyondTable) {
    if (level <= 0) return;
    _level = level;
    const int entries = static_cast<int>(Stats.size());
    if (level < entries || !beyondTable) {
        // With three entries and beyondTable false, level 2 reads Stats[1] and level 5 stays at
        // Stats[2].
        _currentStats = Stats[std::min(level, entries) - 1];
        _damage.SetBaseValue(_currentStats.Damage);
    } else {
        _currentStats = Stats.back();
        _damage.SetBaseValue(_currentStats.Damage * (1 + 0.1f * static_cast<float>(level - entries + 1)));
    }
    // Shooters already at work were made with the former stats, so the new ones are passed on to
    // them.
    for (const Ref<IWatchTowerShooter>& seat : _seats)
        if (seat && seat->GetShooter()) seat->GetShooter()->Stats = _currentStats;
}

bool WatchTower::IsAssigned(const InGameSurvivor& worker) const {
    return Workers.Contains(&worker.Soul());
}

void WatchTower::StartWorking(InGameSurvivor& worker) {
    Seat(worker);
}

Task<> WatchTower::Reseat(Ref<InGameSurvivor> worker) {
    co_await Under(&_seating, EndOfFrame());
    if (worker) co_await Seat(worker).Completes();
}

Task<> WatchTower::Seat(Ref<InGameSurvivor> worker) {
    if (!worker || !IsAssigned(*worker)) co_return;
    for (const Ref<IWatchTowerShooter>& seat : _seats)
        if (seat && seat->Seated() == worker.Get()) co_return;
    // A worker who disappears ends the wait too, otherwise the predicate would read a missing
    // object.
    co_await Under(&_seating, Until([worker] { return !worker || worker->SkinLoaded; }));
    // He may have been taken off while his looks were loading.
    if (!worker || !IsAssigned(*worker)) co_return;
    IWatchTowerShooter* free = nullptr;
    for (const Ref<IWatchTowerShooter>& seat : _seats) {
        // Another call may have seated him during the wait; without this second look he could take
        // two seats.
        if (seat && seat->Seated() == worker.Get()) co_return;
        if (!free && seat && !seat->Seated()) free = seat.Get();
    }
    if (!free) co_return;
    auto shooter = std::make_unique<Shooter>(*_enemies, worker->Owner(), _damage, _currentStats, *_objectPool);
    // Has to come before Set, because moving the shooter into the seat leaves this pointer empty.
    shooter->Landed.Subscribe(free,
                              [this](Destructible& victim) { _healthBars->AddAlivable(victim, HitSource::Game); });
    free->Set(*worker, std::move(shooter));
    Log::Info("[WATCH TOWER] {} keeps watch on {} at level {}", worker->Owner().Name(), Owner().Parent()->Name(),
              _level);
}

void WatchTower::StopWorking(InGameSurvivor& worker) {
    Unseat(worker);
}

void WatchTower::Unseat(InGameSurvivor& worker) {
    for (const Ref<IWatchTowerShooter>& seat : _seats)
        if (seat && seat->Seated() == &worker) seat->Remove();
}

} // namespace greenhold::settlement
