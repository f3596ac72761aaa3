#include "game/settlement/defence/towers/WatchTower.h"

#include "game/settlement/survivors/InGameSurvivor.h"
#include "game/settlement/survivors/SurvivorAnimators.h"

namespace greenhold::settlement {

REGISTER(WatchTower);

void WatchTower::Validate() const {
    if (Stats.empty()) throw Error("it needs the stats of at least one level");
    for (const ShooterStats& stats : Stats)
        if (stats.Countdown <= 0 || stats.Range <= 0) throw Error("countdown and range must be above 0");
    if (!_foot) throw Error("it needs the foot of its ladder");
    if (_seatHeights.empty()) throw Error("it needs a seat height for each level of its view");
    if (!_watching) throw Error("it needs the clip of a worker on watch");
}

int WatchTower::BuildingId() const {
    return Owner().GetInParents<BuildingPlace>()->BuildingId;
}

// At scene start this runs after the view, so a level past the table gets its tenths.
void WatchTower::OnGroupLevelChanged(int level) {
    SetLevel(level, true);
}

// During play this runs after the group level, and keeps to the table's entries.
void WatchTower::OnViewUpdated(int level, Object&) {
    SetLevel(level, false);
    if (_seated) Seat();
}

void WatchTower::SetLevel(int level, bool beyondTable) {
    if (level <= 0) return;
    _level = level;
    const int entries = static_cast<int>(Stats.size());
    if (level < entries || !beyondTable) {
        _currentStats = Stats[std::min(level, entries) - 1];
        _damage.SetBaseValue(_currentStats.Damage);
        return;
    }
    _currentStats = Stats.back();
    _damage.SetBaseValue(_currentStats.Damage * (1 + 0.1f * static_cast<float>(level - entries + 1)));
}

void WatchTower::StartWorking(InGameSurvivor& worker) {
    if (_seated && _seated != &worker) return;
    _seated = worker;
    Seat();
}

void WatchTower::StopWorking(InGameSurvivor& worker) {
    if (_seated != &worker) return;
    if (const Playing playing = std::exchange(_watchingAnimation, nullptr)) playing->Stop();
    if (auto* animator = worker.Owner().GetInChildren<GatheringAnimator>()) animator->RemoveTool();
    _seated = nullptr;
}

void WatchTower::Seat() {
    const int level = std::clamp(_level, 1, static_cast<int>(_seatHeights.size()));
    Object& body = _seated->Owner();
    body.SetPosition(Owner().Position() + Vec3(0, _seatHeights[level - 1], 0));
    body.SetRotation(Owner().Rotation());
    auto* animator = body.GetInChildren<GatheringAnimator>();
    if (!animator) return Log::Warning("[WATCH TOWER] Worker {} has no GatheringAnimator", body.Name());
    animator->SetTool(_weapon);
    if (!_watchingAnimation) _watchingAnimation = animator->PlayWorkingAnimation(_watching, WorkType);
}

} // namespace greenhold::settlement
