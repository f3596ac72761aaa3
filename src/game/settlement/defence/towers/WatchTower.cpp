#include "game/settlement/defence/towers/WatchTower.h"

#include "engine/async/Waits.h"
#include "engine/base/Time.h"
#include "game/settlement/defence/Destructible.h"
#include "game/settlement/defence/Enemies.h"
#include "game/settlement/defence/HealthBars.h"
#include "game/settlement/survivors/InGameSurvivor.h"
#include "game/settlement/survivors/SurvivorAnimators.h"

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
    if (_seatHeights.empty()) throw Error("it needs a seat height for each level of its view");
    if (!_watching || !_shooting) throw Error("it needs the clips of a worker on watch and of his shot");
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
    } else {
        _currentStats = Stats.back();
        _damage.SetBaseValue(_currentStats.Damage * (1 + 0.1f * static_cast<float>(level - entries + 1)));
    }
    if (_shooter) _shooter->Stats = _currentStats;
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
    _shooter.reset();
    _shots.CancelWork();
}

void WatchTower::Seat() {
    const int level = std::clamp(_level, 1, static_cast<int>(_seatHeights.size()));
    Object& body = _seated->Owner();
    body.SetPosition(Owner().Position() + Vec3(0, _seatHeights[level - 1], 0));
    body.SetRotation(Owner().Rotation());
    if (!_shooter) {
        _shooter = std::make_unique<Shooter>(*_enemies, body, _damage, _currentStats, *_objectPool);
        _shooter->Landed.Subscribe(this,
                                   [this](Destructible& victim) { _healthBars->AddAlivable(victim, HitSource::Game); });
    }
    auto* animator = body.GetInChildren<GatheringAnimator>();
    if (!animator) return Log::Warning("[WATCH TOWER] Worker {} has no GatheringAnimator", body.Name());
    animator->SetTool(_weapon);
    if (!_watchingAnimation) _watchingAnimation = animator->PlayWorkingAnimation(_watching, WorkType);
}

void WatchTower::OnLateUpdate() {
    if (!_shooter) return;
    _shooter->Update();
    Destructible* victim = _shooter->Victim();
    if (!victim) return;

    Object& body = _seated->Owner();
    const Vec3 toVictim = (victim->Transform->Position() - body.Position()) * Vec3(1, 0, 1);
    if (SqrLength(toVictim) > 0.0001f)
        body.SetRotation(RotateTowards(body.Rotation(), LookRotation(toVictim), _turnSpeed * Time::Delta()));
    if (_shooter->IsShootReady()) Shoot();
}

void WatchTower::Shoot() {
    if (auto* animator = _seated->Owner().GetInChildren<GatheringAnimator>()) {
        if (const Playing watching = std::exchange(_watchingAnimation, nullptr)) watching->Stop();
        const Playing shot = animator->PlayWorkingAnimation(_shooting, WorkType, true);
        shot->OnEnd(&_shots, [this] {
            if (!_seated) return;
            if (auto* seatedAnimator = _seated->Owner().GetInChildren<GatheringAnimator>())
                _watchingAnimation = seatedAnimator->PlayWorkingAnimation(_watching, WorkType);
        });
    }
    _shooter->ApproveShoot();
}

} // namespace greenhold::settlement
