#include "game/settlement/defence/towers/WatchTower.h"

#include "engine/async/Waits.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "game/settlement/defence/Destructible.h"
#include "game/settlement/defence/Enemies.h"
#include "game/settlement/defence/HealthBars.h"
#include "game/settlement/survivors/InGameSurvivor.h"
#include "game/settlement/survivors/SurvivorAnimators.h"

namespace greenhold::settlement {

REGISTER(WatchTower);

void WatchTower::Inject(Enemies& enemies, HealthBars& healthBars) {
    _enemies = &enemies;
    _healthBars = &healthBars;
}

void WatchTower::Validate() const {
    if (Stats.empty()) throw Error("it needs the stats of at least one level");
    for (const ShooterStats& stats : Stats)
        if (stats.Countdown <= 0 || stats.Range <= 0) throw Error("countdown and range must be above 0");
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
    _victim = nullptr;
    _shots.CancelWork();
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

void WatchTower::OnLateUpdate() {
    if (!_seated) return;
    _sinceShot += Time::Delta();
    Destructible* victim = FindVictim();
    _victim = victim;
    if (!victim) return;

    Object& body = _seated->Owner();
    const Vec3 toVictim = (victim->Transform->Position() - body.Position()) * Vec3(1, 0, 1);
    if (SqrLength(toVictim) > 0.0001f)
        body.SetRotation(RotateTowards(body.Rotation(), LookRotation(toVictim), _turnSpeed * Time::Delta()));
    if (_sinceShot >= _currentStats.Countdown) Shoot(*victim);
}

Destructible* WatchTower::FindVictim() {
    const Vec3 from = Owner().Position() * Vec3(1, 0, 1);
    const auto distance = [&](const Destructible& enemy) {
        return Distance(enemy.Transform->Position() * Vec3(1, 0, 1), from);
    };
    const auto canTake = [&](const Destructible& enemy) {
        return enemy.IsAlive && enemy.IsHittable && enemy.Transform && distance(enemy) < _currentStats.Range;
    };
    if (_victim && canTake(*_victim)) return _victim.Get();

    Destructible* best = nullptr;
    TargetPriority bestPriority = TargetPriority::None;
    for (Destructible* enemy : _enemies->GetEnemies()) {
        if (!canTake(*enemy)) continue;
        const TargetPriority priority = _enemies->GetTempData(*enemy).TakeDamagePriority;
        if (!best || priority > bestPriority || (priority == bestPriority && distance(*enemy) < distance(*best))) {
            best = enemy;
            bestPriority = priority;
        }
    }
    return best;
}

void WatchTower::Shoot(Destructible& victim) {
    _sinceShot = 0;
    if (auto* animator = _seated->Owner().GetInChildren<GatheringAnimator>()) {
        if (const Playing watching = std::exchange(_watchingAnimation, nullptr)) watching->Stop();
        const Playing shot = animator->PlayWorkingAnimation(_shooting, WorkType, true);
        shot->OnEnd(&_shots, [this] {
            if (!_seated) return;
            if (auto* seatedAnimator = _seated->Owner().GetInChildren<GatheringAnimator>())
                _watchingAnimation = seatedAnimator->PlayWorkingAnimation(_watching, WorkType);
        });
    }
    const bool isCritical = Random::Value() < _currentStats.CritChance;
    const float damage = _damage.ResultValue() * (isCritical ? _currentStats.CritDamageMultiplier : 1);
    const Vec3 muzzle = _seated->Owner().Position() + Axis::Up * 1.4f;
    After(&_shots, BulletFlightSeconds, [this, target = Ref<Destructible>(victim), damage, muzzle] {
        if (!target || !target->IsAlive) return;
        if (target->Hit(damage, DamageType::Bullet, muzzle)) _healthBars->AddAlivable(*target, HitSource::Game);
    });
}

} // namespace greenhold::settlement
