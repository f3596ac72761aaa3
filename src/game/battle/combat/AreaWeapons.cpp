/*
 * Deals damage over an area, from lists of targets that trigger contacts keep up to date. The zone
 * reports through Updated when something enters and when it empties; the flame thrower switches on
 * and off by those reports and asks the zone for its targets at each burn. The poison ring keeps a
 * list of its own and runs on its own timer. Setup and Load supply the stats, and no damage is
 * dealt before them. Both weapons hit from a copy of the list, since a hit can change it.
 */
#include "game/battle/combat/AreaWeapons.h"

#include "engine/async/Waits.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "game/battle/combat/UnitStats.h"

namespace greenhold::battle {

REGISTER(HeroDealDamageZone);
REGISTER(FlameThrower);
REGISTER(PoisonRing);

namespace {

// Progression runs from 0 to 1, so the flame is full after 0.2 seconds and gone after 0.5.
constexpr float GrowthPerSecond = 5;
constexpr float ShrinkPerSecond = 2;
// The flame burns on this long after the last target has left.
constexpr float SwitchOffSeconds = 1;

// Pooled and dead targets leave the list.
void DropGone(std::vector<DamageableRef>& targets) {
    std::erase_if(targets, [](const DamageableRef& target) { return !target || !target->IsAlive(); });
}

// Keeps one entry per target, so one that enters through several colliders is not hurt several
// times by a single burn or tick.
void Join(std::vector<DamageableRef>& targets, IDamageable& target) {
    if (std::ranges::find(targets, DamageableRef(target)) == targets.end()) targets.emplace_back(target);
}

void Leave(std::vector<DamageableRef>& targets, const IDamageable& target) {
    std::erase_if(targets, [&](const DamageableRef& each) { return !each || each.Get() == &target; });
}

} // namespace

void HeroDealDamageZone::OnTriggerEnter(Collider& other) {
    IDamageable* target = other.Owner().GetInParents<IDamageable>();
    if (!target) return;
    Join(_damageables, *target);
    Updated.Raise(false);
}

void HeroDealDamageZone::OnTriggerExit(Collider& other) {
    IDamageable* target = other.Owner().GetInParents<IDamageable>();
    if (!target) return;
    Leave(_damageables, *target);
    if (_damageables.empty()) Updated.Raise(true);
}

void HeroDealDamageZone::OnUpdate() {
    // A sweep comes on every tenth update by default. The counter keeps falling while the zone is
    // empty, so the first update after a long empty spell sweeps at once.
    if (--_currentFrames > 0 || _damageables.empty()) return;
    _currentFrames = _framesToUpdateTargets;
    if (RemoveDead()) Updated.Raise(true);
}

// True only for the sweep that takes the last target, not for a list that was empty already.
bool HeroDealDamageZone::RemoveDead() {
    const bool wasEmpty = _damageables.empty();
    DropGone(_damageables);
    return !wasEmpty && _damageables.empty();
}

const std::vector<DamageableRef>& HeroDealDamageZone::GetDamageables() {
    DropGone(_damageables);
    return _damageables;
}

void FlameThrower::Setup(Object& hero, const WeaponConfig& weapon, const UnitStats& stats,
                         DamageDealtSink damageDealt) {
    _hero = &hero;
    _config = &weapon;
    _stats = &stats;
    _damageDealt = std::move(damageDealt);
    // A repeated setup replaces the zone, so the hero does not end up with two.
    if (_dealDamageZone) Destroy(_dealDamageZone->Owner());
    if (_dealDamageZoneTemplate) {
        HeroDealDamageZone& zone = Instantiate(_dealDamageZoneTemplate, &hero);
        zone.Updated.Subscribe(this, &FlameThrower::OnZoneUpdated);
        _dealDamageZone = &zone;
    }
    if (_effect) {
        _scaleMin = Vec3(0);
        // The effect's own z scale is taken as the full size, so it has to be read before the
        // effect is shrunk to nothing.
        _scaleMax = Vec3(_effect->LocalScale().z);
        _effect->SetLocalScale(Vec3(0));
        _effect->SetActive(true);
    }
    _isActive = false;
    _scaleProgression = 0;
}

void FlameThrower::OnZoneUpdated(bool isEmpty) {
    if (!isEmpty) return SwitchOn();
    // The wait starts afresh with each report of an empty zone, and a target that enters meanwhile
    // cancels it through SwitchOn.
    _deactivation.CancelWork();
    AfterReal(&_deactivation, SwitchOffSeconds, [this] { _isActive = false; });
}

void FlameThrower::SwitchOn() {
    _deactivation.CancelWork();
    _isActive = true;
}

// Belongs after Setup, which makes a new zone and sets the full scale again. Calls add up: each
// one slows the particles to 0.8 of their present speed and stretches the zone from its present
// length.
void FlameThrower::MultiplyAttackRange(float value, float effectScale) {
    if (_effect) {
        _effect->SetLocalScale(Vec3(effectScale));
        for (ParticleSystem* particles : _effect->GetAllInChildren<ParticleSystem>(Inactive::Include))
            particles->SimulationSpeed *= 0.8f;
    }
    _scaleMax = Vec3(effectScale);
    if (!_dealDamageZone) return;
    Object& zone = _dealDamageZone->Owner();
    const Vec3 scale = zone.LocalScale();
    // Only the length changes: a z scale of 6 at a local z of 1, with a value of 1.5, becomes (6 -
    // 1) * 1.5 = 7.5.
    zone.SetLocalScale({scale.x, scale.y, (scale.z - zone.LocalPosition().z) * value});
}

void FlameThrower::OnUpdate() {
    const float delta = Time::Delta();
    if (_isActive && _config) {
        // Counts down only while burning, so the first burn after creation comes at once, while a
        // flame that goes out and relights waits for the rest of its delay.
        _timeToDamage -= delta;
        if (_timeToDamage <= 0) {
            _timeToDamage = _config->Stats.ShootingDelay;
            Burn();
        }
    }
    _scaleProgression = _isActive ? std::min(1.f, _scaleProgression + GrowthPerSecond * delta)
                                  : std::max(0.f, _scaleProgression - ShrinkPerSecond * delta);
    if (_effect) {
        // Eases out, fast at first and slow at the end: a progression of 0.5 already shows 0.75 of
        // the full size.
        const float eased = 1 - (1 - _scaleProgression) * (1 - _scaleProgression);
        _effect->SetLocalScale(Lerp(_scaleMin, _scaleMax, eased));
        // The jet goes where the hero faces, however the hand holds the gun.
        if (_hero) _effect->SetRotation(_hero->Rotation());
    }
}

void FlameThrower::Burn() {
    if (!_dealDamageZone || !_stats) return;
    // A target may die, and leave, under a hit.
    const std::vector<DamageableRef> targets = _dealDamageZone->GetDamageables();
    for (const DamageableRef& handle : targets) {
        IDamageable* target = handle.Get();
        // An earlier hit in this same loop may have removed the target.
        if (!target) continue;
        DamagedInfo info;
        info.PushMultiplier = 0;
        info.Damage = _stats->Damage();
        info.HitPosition = target->Transform().Position();
        if (Random::Value() < _stats->CriticalChance()) {
            info.IsCritical = true;
            // Each target rolls for its own critical hit. Only critical damage is cut to a whole
            // number: 7 at a multiplier of 1.5 gives 10, not 10.5.
            info.Damage = static_cast<float>(TruncToInt(_stats->Damage() * _config->Stats.CriticalMultiplier));
        }
        if (_damageDealt) _damageDealt(info.Damage);
        target->TakeDamage(info);
    }
}

void FlameThrower::OnDestroy() {
    // The zone was created under the hero, not under this object, so it must be destroyed here
    // explicitly.
    if (!_dealDamageZone) return;
    _dealDamageZone->Updated.Unsubscribe(this);
    Destroy(_dealDamageZone->Owner());
}

void PoisonRing::Load(const UnitStats& stats, float time, float damageMultiplier, float dealDamageDelay,
                      DamageDealtSink damageDealt) {
    // Keeps a pointer, not a copy: the stats must outlive the ring, and damage is read anew at
    // each tick.
    _stats = &stats;
    _damageMultiplier = damageMultiplier;
    _dealDamageDelay = dealDamageDelay;
    _time = time;
    _damageDealt = std::move(damageDealt);
}

void PoisonRing::OnTriggerEnter(Collider& other) {
    IDamageable* target = other.Owner().GetInParents<IDamageable>();
    // Heroes and companions alike are spared.
    if (!target || dynamic_cast<ISquadMember*>(target)) return;
    Join(_enemies, *target);
}

void PoisonRing::OnTriggerExit(Collider& other) {
    if (IDamageable* target = other.Owner().GetInParents<IDamageable>()) Leave(_enemies, *target);
}

void PoisonRing::OnUpdate() {
    if (!_stats) return;
    _time -= Time::Delta();
    if (_time >= 0) return;
    // Set rather than added to, so a long frame brings one tick and no catching up.
    _time = _dealDamageDelay;
    Tick();
}

bool PoisonRing::IsPoisoned(const IDamageable& target) const {
    Vec3 way = target.Transform().Position() - Owner().Position();
    // A target right at the centre has no direction to normalize, and it counts as spared.
    if (glm::length(way) < 0.00001f) return false;
    way = glm::normalize(way);
    // Rounding can push the dot product just past 1, where acos has no result. The angle is
    // measured to either side, so a limit of 25 spares a cone 50 degrees wide: a target at 20 is
    // spared, one at 30 is hit.
    const float cosine = Clamp(glm::dot(way, Owner().Forward()), -1.f, 1.f);
    return glm::degrees(std::acos(cosine)) > _angleLimit;
}

void PoisonRing::Tick() {
    // The dead and the pooled are neither hurt nor credited.
    DropGone(_enemies);
    const float damage = _stats->Damage() * _damageMultiplier;
    const std::vector<DamageableRef> targets = _enemies;
    for (const DamageableRef& handle : targets) {
        IDamageable* target = handle.Get();
        // Checked again for each target, because an earlier hit in this tick may have killed it.
        if (!target || !target->IsAlive() || !IsPoisoned(*target)) continue;
        DamagedInfo info;
        info.Damage = damage;
        info.HitPosition = target->Transform().Position();
        target->TakeDamage(info);
        if (_damageDealt) _damageDealt(damage);
    }
}

} // namespace greenhold::battle
