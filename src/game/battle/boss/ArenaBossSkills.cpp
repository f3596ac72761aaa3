/*
 * Carries out the boss's skills and its shooting attack: hooks that drag squad members in, a rush
 * that pushes them aside, salvoes that fall on marked zones, and fans of shots. A state's Enter
 * resets the skill's charge and starts a timed routine, directly or through a clip's hit callback,
 * and that routine hands control back with ReturnToFight. The hook, rush and salvo routines run
 * under the state's Entry scope, and their Exit clears up whatever they left in the scene, since a
 * skill can be cut short at different points. Damage is worked out when a skill fires and handed
 * to the objects that strike.
 */
#include "game/battle/boss/ArenaBossSkills.h"

#include <algorithm>

#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/VectorShapes.h"
#include "game/battle/arena/BossZone.h"
#include "game/battle/combat/Projectiles.h"
#include "game/battle/combat/TemporaryActiveEffect.h"
#include "game/battle/squad/Hero.h"
#include "game/battle/squad/HeroesSquad.h"

namespace greenhold::battle {

REGISTER(BossSkillArrowZone);
REGISTER(Hook);
REGISTER(RushDamageDealer);
REGISTER(DamageZone);

namespace {

Quat Yaw(float degrees) {
    return AngleAxis(degrees, Axis::Up);
}

// Replaces the height rather than adding to it, so (3, 5, 2) with a height of 0.6 becomes (3, 0.6,
// 2).
Vec3 Flat(Vec3 position, float height = 0) {
    position.y = height;
    return position;
}

// Inactive children are searched too, because ShowMuzzle has to find a flash that is still
// switched off.
ParticleSystem* MuzzleOf(const ArenaBoss& boss) {
    Object* shoot = boss.Points ? boss.Points->Shoot() : nullptr;
    return shoot ? shoot->GetInChildren<ParticleSystem>(Inactive::Include) : nullptr;
}

} // namespace

// Turns the boss about the vertical axis alone. A target straight above or below leaves no flat
// direction to look along, so the rotation is then kept.
void FaceTarget(ArenaBoss& boss) {
    IDamageable* target = boss.AttackManager->Target.Get();
    if (!target) return;
    const Vec3 direction = FlatDirection(target->Position() - boss.Position());
    if (direction != Vec3(0)) boss.Owner().SetRotation(LookRotation(direction));
}

void LaunchBossShot(ArenaBoss& boss, ObjectPool& pool, const TemplateOf<Projectile>& shot, Vec3 velocity, float damage,
                    int penetration, float lifetime, float criticalChance, float criticalMultiplier) {
    Object* point = boss.Points ? boss.Points->Shoot() : nullptr;
    // Shots start at a height of 0.7 whatever the height of the shooting point, which lends just
    // its horizontal place.
    const Vec3 start = Flat(point ? point->Position() : boss.Position(), 0.7f);
    auto& projectile = pool.PopOrCreate(shot, start, NoRotation);
    ProjectileLaunchData data;
    data.Damage = damage;
    data.AoeDamage = damage;
    data.Penetration = penetration;
    data.Lifetime = lifetime;
    data.CriticalDamageChance = criticalChance;
    data.CriticalDamageMultiplier = criticalMultiplier;
    // A popped projectile may have flown before, so its data is set afresh before Launch. The
    // damage counts in full for both the direct hit and the area.
    projectile.Setup(std::move(data), &boss.Owner());
    if (velocity != Vec3(0)) projectile.Owner().SetRotation(LookRotation(Normalized(velocity)));
    projectile.Launch(velocity);
}

// The arrow looks back towards its source, so its forward axis is the reverse of the direction in
// which it grows.
void BossSkillArrowZone::Reset(const Object& from) {
    const Vec3 forward = from.Forward();
    Owner().SetRotation(LookRotation(-forward));
    Owner().SetPosition(from.Position() + forward * _additionalDistance);
    if (_body) _body->SetLocalScale(Vec3(1));
}

// The half turn makes Forward point backwards, which is why the steps ahead are subtracted. From
// the origin facing +Z, with a distance of 10 and an additional distance of 1, the arrow slides
// from z = -1 to z = 11 while its body stretches to 10.
void BossSkillArrowZone::Animate(Vec3 position, Quat rotation, float distance, float duration) {
    Owner().SetRotation(rotation * Yaw(180));
    const Vec3 forward = Owner().Forward();
    Owner().SetPosition(position + forward * _additionalDistance);
    if (_body) Tween::ScaleZ(this, _body, std::abs(distance), duration);
    Tween::Move(this, &Owner(), position - forward * distance - forward * _additionalDistance, duration);
}

// Works from an object's own facing and resets the body's scale first. With a distance of 10 and
// an additional distance of 1, the arrow slides from 1 to 11 ahead of the object.
void BossSkillArrowZone::Animate(const Object& from, float distance, float duration) {
    Reset(from);
    if (_body) Tween::ScaleZ(this, _body, std::abs(distance), duration);
    Tween::Move(this, &Owner(), from.Position() + from.Forward() * (distance + _additionalDistance), duration);
}

// The settings and the hook point are kept by pointer and used throughout the flight, so both must
// outlive it. The return point lies returnRadius ahead of the start; with a radius of 0 the hook
// comes back to where it was launched.
void Hook::Launch(Vec3 target, const BossSkillHookSettings& settings, Object& hookPoint, float returnRadius,
                  float pickDamage) {
    _pickDamage = pickDamage;
    _hookPoint = &hookPoint;
    _settings = &settings;
    _returnRadius = returnRadius;
    IsActive = true;
    // Nothing is caught on the way out.
    if (_collider) _collider->SetEnabled(false);
    const Vec3 start = Owner().Position();
    _initialPosition = start + Owner().Forward() * returnRadius;
    if (_lineRenderer) _lineRenderer->Points = {start, start};
    Fly(target);
}

Task<> Hook::Fly(Vec3 target) {
    // The speed comes from the full range, so a landing cut short by the arena's edge is reached
    // sooner. A range of 20 in 0.5 seconds gives 40 units a second, and a landing 10 away takes
    // 0.25 seconds. The way back is 1.5 times slower.
    const float outSpeed = _settings->Range / _settings->HookMoveDuration;
    co_await Tween::Move(this, &Owner(), Flat(target, 0.6f), outSpeed)
        .SpeedBased()
        .Ease(_settings->Easing)
        .OnUpdate([this] { UpdateChain(); });
    // From here until the end of the return the hook can catch, so the pause at the far end
    // already counts.
    if (_collider) _collider->SetEnabled(true);
    co_await Delay(TurnPause);
    co_await Tween::Move(this, &Owner(), _initialPosition, outSpeed / 1.5f)
        .SpeedBased()
        .Ease(_settings->Easing)
        .OnUpdate([this] { UpdateChain(); });
    // The caught are let go but stay in the list, because the state still needs it to decide on
    // the blow that follows. IsActive is cleared last, as HooksReturn polls it.
    for (ISquadMember* member : _picked) member->GetHookedHandler().ReleaseHook();
    Owner().SetActive(false);
    IsActive = false;
}

void Hook::UpdateChain() {
    if (_lineRenderer) {
        const Vec3 from = _hookPoint ? _hookPoint->Position() : Owner().Position();
        _lineRenderer->Points = {from, Owner().Position()};
    }
    // The caught are dragged along the ground.
    for (const Ref<Object>& body : _pickedBodies)
        if (body) body->SetPosition(Flat(body->Position()));
}

void Hook::OnTriggerEnter(Collider& other) {
    if (!_collider || !_collider->IsEnabled()) return;
    if (ISquadMember* member = other.Owner().GetInParents<ISquadMember>()) Catch(*member);
}

// A member counts once for this hook, however many of its colliders touch it. The list belongs to
// the single hook, so another hook of the same fan keeps its own.
void Hook::Catch(ISquadMember& member) {
    if (std::ranges::find(_picked, &member) != _picked.end()) return;
    _picked.push_back(&member);
    _pickedBodies.emplace_back(&member.Transform());
    member.TakeDamage(_pickDamage);
    member.GetHookedHandler().TryActivateHook(Owner());
}

// The two lists run in parallel. An empty body reference means that the member's object is gone,
// so its plain pointer in the other list must not be touched.
void Hook::ReturnMembers() {
    for (std::size_t i = 0; i < _picked.size(); ++i) {
        if (!_pickedBodies[i]) continue;
        _picked[i]->GetHookedHandler().ReturnToSquad();
        // The caller destroys the hook right after this, so a body that still hangs under it is
        // taken off first.
        if (_pickedBodies[i]->Parent() == &Owner()) _pickedBodies[i]->SetParent(nullptr);
    }
    _picked.clear();
    _pickedBodies.clear();
}

void RushDamageDealer::OnTriggerEnter(Collider& other) {
    ISquadMember* member = other.Owner().GetInParents<ISquadMember>();
    // The insert fails for a member already struck, which limits a rush to one push and one hit
    // for each. The set lives with this dealer, and a new rush makes a new dealer.
    if (!member || !_damaged.insert(member).second) return;
    const Vec3 from = _boss ? _boss->Position() : Owner().Position();
    member->GetHookedHandler().TryActivatePush(FlatDirection(member->Position() - from));
    member->TakeDamage(_damage);
}

// Puts the zone back to its unfilled look with the explosion hidden. Activate calls this as well,
// so a zone that was already active starts clean too.
void DamageZone::OnEnable() {
    Owner().SetLocalScale(Vec3(1));
    if (_fillZone) _fillZone->SetLocalScale(Vec3(0));
    if (_zoneContainer) {
        _zoneContainer->SetActive(true);
        _zoneContainer->SetLocalScale(Vec3(1));
    }
    if (_explosion) _explosion->SetActive(false);
}

void DamageZone::Activate(float timeToDamage, float radius, float damage) {
    // An earlier fill is stopped first; otherwise it would go on to blast and destroy the zone in
    // the middle of the new countdown.
    _filling.CancelWork();
    Owner().SetActive(true);
    OnEnable();
    Under(&_filling, Fill(timeToDamage, radius, damage));
}

// Both branches take timeToDamage before the blast, so the damage falls on time even for a zone
// without a fill to show. The object then outlives the blast by about two seconds, which leaves
// the explosion time to play.
Task<> DamageZone::Fill(float timeToDamage, float radius, float damage) {
    if (_fillZone) {
        co_await Tween::Between<float>(this, 0.f, 1.f, timeToDamage,
                                       [this](float t) { _fillZone->SetLocalScale(Vec3(_fillZoneSize.Get(t))); });
    } else {
        co_await Delay(timeToDamage);
    }
    Log::Info("DAMAGE ZONE => {}", damage);
    Blast(radius, damage);
    if (_zoneContainer) co_await Tween::Scale(this, _zoneContainer, 0.f, 0.2f).Ease(Ease::InQuad);
    co_await RealDelay(2);
    Destroy(Owner());
}

void DamageZone::Blast(float radius, float damage) {
    if (_explosion) _explosion->SetActive(true);
    // Heroes are gathered before they are hurt, so one with several colliders is struck once and
    // the damage does not run while the overlap results are being walked.
    std::vector<Hero*> struck;
    for (Collider* collider : Physics::OverlapSphere(Owner().Position(), radius, Layers::HeroMask())) {
        Hero* hero = collider->Owner().GetInParents<Hero>();
        if (!hero || std::ranges::find(struck, hero) != struck.end()) continue;
        struck.push_back(hero);
    }
    for (Hero* hero : struck) hero->TakeDamage(damage);
}

DamageZonesSpawner::DamageZonesSpawner(ArenaBoss& boss, const BossDamageZoneSkillSettings& settings,
                                       BossFightZoneTile& zone)
    : _boss(boss), _container(&Object::Create("DamageZones")), _zoneTile(zone), _settings(settings) {}

// Starts a new salvo by forgetting the last one's objects without destroying them; zones and
// projectiles remove themselves. A spot must lie within the arena's radius of both the squad and
// the arena's centre, and two zone radii from the others. With a zone radius of 2 that means 4
// apart, compared as a squared distance of 16.
void DamageZonesSpawner::CreatePositions(Vec3 squadPosition) {
    _zonesPositions.clear();
    _spawnedZones.clear();
    _projectiles.clear();
    const int count = _settings.ProjectilesCount.Random();
    const float radius = _zoneTile.Radius();
    const float apart = 2 * _settings.DamageZoneRadius;
    // Each spot has a bounded number of tries: a ring too small for them all gets the spots that fit.
    for (int tries = 0; static_cast<int>(_zonesPositions.size()) < count && tries < count * TriesPerSpot; ++tries) {
        const Vec2 offset = Random::InsideUnitCircle() * radius;
        const Vec3 candidate = squadPosition + Vec3(offset.x, 0, offset.y);
        const bool free = std::ranges::none_of(_zonesPositions,
                                               [&](Vec3 spot) { return SqrLength(spot - candidate) < apart * apart; });
        if (free && Distance(candidate, _zoneTile.Centre()) <= radius) _zonesPositions.push_back(candidate);
    }
}

void DamageZonesSpawner::LaunchProjectile(int index) {
    if (!_boss.ItemsData || !_boss.ItemsData->ProjectilePrefab) return;
    // The index must come from the current CreatePositions, as at() throws for one beyond the
    // list.
    const Vec3 spot = _zonesPositions.at(static_cast<std::size_t>(index));
    Object* point = _boss.Points ? _boss.Points->Shoot() : nullptr;
    const Vec3 start = point ? point->Position() : _boss.Position() + Vec3(0, 3, 0);
    const Vec3 top = Flat(spot, TopPoint);
    Object& projectile = Instantiate(*_boss.ItemsData->ProjectilePrefab, start, NoRotation);
    const Vec3 direction = Normalized(top - start);
    if (direction != Vec3(0)) projectile.SetRotation(LookRotation(direction));
    _projectiles.emplace_back(&projectile);
    Flight(&projectile, index, spot);
}

// The landing is timed to the zone's blast. The zone starts its countdown once the projectile is
// at the top, and the wait plus the fall add up to that countdown: with 2 seconds to the damage
// and a fall of 0.5, the projectile waits 1.5 and then drops.
Task<> DamageZonesSpawner::Flight(Ref<Object> projectile, int index, Vec3 spot) {
    co_await Tween::Move(this, projectile, Flat(spot, TopPoint), RiseSeconds);
    // Looking straight down is parallel to the usual up axis, so the forward axis is given as the
    // up direction instead.
    projectile->SetRotation(LookRotation(-Axis::Up, Axis::Forward));
    PlaceZone(index, spot);
    co_await Delay(_settings.TimeToDealDamage - FallSeconds);
    co_await Tween::Move(this, projectile, spot, FallSeconds).Ease(Ease::InQuad);
    // The projectile leaves the list before it is destroyed, and references that have gone empty
    // are swept out with it. AllProjectilesDown depends on this list.
    std::erase_if(_projectiles, [&](const Ref<Object>& each) { return each == projectile || !each; });
    Destroy(*projectile);
}

void DamageZonesSpawner::PlaceZone(int index, Vec3 spot) {
    if (!_settings.DamageZonePrefab) return;
    const Vec3 position = Flat(spot, 0.2f);
    const auto at = static_cast<std::size_t>(index);
    // A zone already standing at this index is moved and restarted. After CreatePositions the list
    // is empty, so a salvo's first zones are made new and appended as their projectiles reach the
    // top.
    DamageZone* zone = at < _spawnedZones.size() ? _spawnedZones[at].Get() : nullptr;
    if (zone) {
        zone->Owner().SetPosition(position);
    } else {
        zone = &Instantiate(*_settings.DamageZonePrefab, position, NoRotation, _container.Get()).Require<DamageZone>();
        if (at < _spawnedZones.size())
            _spawnedZones[at] = zone;
        else
            _spawnedZones.emplace_back(zone);
    }
    zone->Activate(_settings.TimeToDealDamage, _settings.DamageZoneRadius, _damage);
}

void DamageZonesSpawner::ShowMuzzle() {
    if (ParticleSystem* muzzle = MuzzleOf(_boss)) {
        muzzle->Owner().SetActive(true);
        muzzle->Play();
    }
}

bool DamageZonesSpawner::AllProjectilesDown() const {
    return std::ranges::none_of(_projectiles, [](const Ref<Object>& projectile) { return bool(projectile); });
}

// Leaves a second beyond the shots: 5 projectiles with 0.2 between them give 5 × 0.2 + 1 = 2
// seconds. The burst itself waits once before the first shot and once after each, 1.2 seconds in
// this example.
float ShootingAttack::Duration() const {
    return static_cast<float>(_shooting.ProjectilesPerShot) * _shooting.DelayBetweenProjectiles + 1;
}

const ClipTransition& ShootingAttack::Animation() const {
    return _boss.AnimationsSet->RangeAttack.Clip;
}

void ShootingAttack::ExecuteAttack(Object& origin, IDamageable*) {
    Log::Info("ShootingAttack");
    // An attack that times itself fires shot by shot and notes its attack time when the burst
    // ends. Otherwise the projectiles leave together and the time is noted at once.
    if (OverrideDuration()) {
        Burst(&_bursts, &origin);
        return;
    }
    if (ParticleSystem* muzzle = MuzzleOf(_boss)) muzzle->Play();
    const int count = _shooting.ProjectilesPerShot;
    const auto spread = static_cast<float>(_shooting.ShootingSpreadAngle);
    // A single shot goes straight ahead, which also keeps count - 1 from being zero in the
    // division below. Three shots over 60 degrees go to -30, 0 and 30.
    if (count == 1) {
        LaunchOne(origin.Forward());
    } else {
        for (int i = 0; i < count; ++i) {
            const float angle = -spread / 2 + static_cast<float>(i) * spread / static_cast<float>(count - 1);
            LaunchOne(Yaw(angle) * origin.Forward());
        }
    }
    SetLastAttackTime();
}

Task<> ShootingAttack::Burst(Scope*, Ref<Object> origin) {
    co_await Delay(_shooting.DelayBetweenProjectiles);
    const int spread = _shooting.ShootingSpreadAngle;
    for (int i = 0; i < _shooting.ProjectilesPerShot; ++i) {
        // The body can disappear during a wait, so it is checked before each shot. Its forward
        // direction is read anew as well, so the burst follows the boss as it turns.
        if (!origin) break;
        // The spread reaches to either side here, so 20 allows angles from about -20 to 20, while
        // the simultaneous shots divide it into halves.
        const int angle = spread > 0 ? Random::Range(-spread, spread) : 0;
        LaunchOne(Yaw(static_cast<float>(angle)) * origin->Forward());
        if (ParticleSystem* muzzle = MuzzleOf(_boss)) {
            muzzle->Clear();
            muzzle->Play();
        }
        co_await Delay(_shooting.DelayBetweenProjectiles);
    }
    // The pause until the next attack is counted from the end of the burst.
    SetLastAttackTime();
}

void ShootingAttack::LaunchOne(Vec3 direction) {
    if (!_shooting.Projectile) return;
    LaunchBossShot(_boss, _pool, _shooting.Projectile, direction * _shooting.ProjectileSpeed, HitDamage(),
                   _shooting.ProjectilePenetration, _shooting.ProjectileLifetime, _shooting.CriticalChance,
                   _shooting.CriticalMultiplier);
}

// Spreads the angles evenly about the middle: 3 over 60 degrees gives a step of 30 and the fan
// -30, 0, 30. The step is 0 unless there are several, as dividing by zero would turn the angle
// into NaN. A count of 0 gives an empty fan.
std::vector<float> HookBossState::FanAngles(int count, float angles) {
    std::vector<float> fan;
    const float step = count > 1 ? angles / static_cast<float>(count - 1) : 0;
    for (int i = 0; i < count; ++i) fan.push_back(-angles / 2 + static_cast<float>(i) * step);
    return fan;
}

void HookBossState::Enter(std::optional<TypeId>) {
    if (Controller.Effects && Controller.Effects->SkillEffect) Controller.Effects->SkillEffect->Show();
    _stateProgression.Reset();
    Under(&Entry, Sequence());
}

// The boss aims once, before the warnings appear, and the hooks later fly to the landings stored
// with those warnings, so what the player saw is what comes.
Task<> HookBossState::Sequence() {
    const BossSkillHookSettings& settings = Controller.Settings->Hook;
    const ArenaBossAnimationData& clips = Controller.AnimationsSet->Hook;
    FaceTarget(Controller);
    ShowZones(clips.EntryClip ? clips.EntryClip.Clip->Length : 1);
    if (clips.EntryClip) Controller.Animator->Play(clips.EntryClip);
    co_await Delay(settings.DelayBeforeHook);
    Throw();
    if (clips.Clip) Controller.Animator->Play(clips.Clip);
    co_await Delay(settings.HookMoveDuration);
    co_await Delay(0.25f);
    if (clips.ExitClip) Controller.Animator->Play(clips.ExitClip);
    co_await Delay(0.25f);
    // The return is polled rather than timed, because a landing near the arena's edge is closer
    // and changes the length of the flight.
    co_await Until([this] { return HooksReturn(); });
    if (Object* point = Controller.Points ? Controller.Points->Hook() : nullptr) point->SetActive(true);
    if (HasHookedUnits()) {
        const ClipTransition& blow = Controller.AnimationsSet->AttackAfterHook.Clip;
        ClipState& clip = Controller.Animator->Attack(blow, [this] { DealDamage(); });
        // The blow lands through the clip's hit callback, and the skill ends 0.1 seconds before
        // the clip does.
        co_await Delay(clip.Length() - 0.1f);
    }
    ReturnToFight();
}

void HookBossState::ShowZones(float duration) {
    const BossSkillHookSettings& settings = Controller.Settings->Hook;
    const Vec3 position = Controller.Position();
    const Quat facing = Controller.Owner().Rotation();
    for (const float angle : FanAngles(settings.HooksCount, static_cast<float>(settings.Angles))) {
        const Quat rotation = facing * Yaw(angle);
        Object& arrow = Instantiate(*settings.HookZonePrefab, Flat(position, 0.5f), rotation);
        // The landing is held inside the arena first, and the arrow's length is then measured to
        // that point plus 3, so a shortened throw gets a shorter warning. The arrow is fully grown
        // after half of the given duration.
        const Vec3 landing = Flat(_arena.ClampPosition(position + (rotation * Axis::Forward) * settings.Range));
        _targetPositions.push_back(landing);
        auto& zone = arrow.Require<BossSkillArrowZone>();
        zone.Animate(position, rotation, Distance(Flat(position), landing) + 3, duration * 0.5f);
        _zones.emplace_back(&zone);
    }
}

void HookBossState::Throw() {
    const BossSkillHookSettings& settings = Controller.Settings->Hook;
    Object* point = Controller.Points ? Controller.Points->Hook() : nullptr;
    // The hook on the boss's hand is hidden while the thrown ones are out. Sequence shows it again
    // once they are back, and Clear does so when the skill is cut short.
    if (point) point->SetActive(false);
    for (const Ref<BossSkillArrowZone>& zone : _zones)
        if (zone) Destroy(zone->Owner());
    _zones.clear();
    // A multiplier of 2 with a battle power of 100 and a delay of 4 gives 2 × 100 / 4 = 50 for
    // being caught.
    const float pickDamage =
        settings.HookPickDamageMultiplier * static_cast<float>(Controller.BattlePower) / settings.Delay;
    const std::vector<float> fan = FanAngles(settings.HooksCount, static_cast<float>(settings.Angles));
    const Quat facing = Controller.Owner().Rotation();
    // Angles and landings match by index, since ShowZones stored its landings in the order of the
    // same fan.
    for (std::size_t i = 0; i < fan.size() && i < _targetPositions.size(); ++i) {
        const Vec3 start = point ? point->Position() : Controller.Position() + Vec3(0, 2, 0);
        Hook& hook = Instantiate(*Controller.ItemsData->HookPrefab, start, facing * Yaw(fan[i])).Require<Hook>();
        hook.Launch(_targetPositions[i], settings, point ? *point : Controller.Owner(), 0, pickDamage);
        _hooks.emplace_back(&hook);
    }
    _targetPositions.clear();
}

// A hook that no longer exists counts as returned, so the wait in Sequence cannot hang on one.
bool HookBossState::HooksReturn() const {
    return std::ranges::none_of(_hooks, [](const Ref<Hook>& hook) { return hook && hook->IsActive; });
}

bool HookBossState::HasHookedUnits() const {
    return std::ranges::any_of(_hooks, [](const Ref<Hook>& hook) { return hook && !hook->Picked().empty(); });
}

void HookBossState::DealDamage() {
    const BossSkillHookSettings& settings = Controller.Settings->Hook;
    const float damage =
        settings.AfterHookDamageMultiplier * static_cast<float>(Controller.BattlePower) / settings.Delay;
    // The damage is dealt per hook, so a member in the lists of two hooks takes it twice.
    for (const Ref<Hook>& hook : _hooks)
        if (hook)
            for (ISquadMember* member : hook->Picked()) member->TakeDamage(damage);
}

void HookBossState::Exit(TypeId) {
    Clear();
}

// Can run at any stage of the skill, so each list may be empty or hold references to objects
// already gone. Members are handed back before their hook is destroyed.
void HookBossState::Clear() {
    for (const Ref<Hook>& hook : _hooks) {
        if (!hook) continue;
        hook->ReturnMembers();
        Destroy(hook->Owner());
    }
    _hooks.clear();
    for (const Ref<BossSkillArrowZone>& zone : _zones)
        if (zone) Destroy(zone->Owner());
    _zones.clear();
    _targetPositions.clear();
    if (Object* point = Controller.Points ? Controller.Points->Hook() : nullptr) point->SetActive(true);
}

// Keeps the speed of the charge the same when the arena's edge shortens it: 10 of a rush distance
// of 20 with a duration of 1 second takes 0.5 seconds.
float RushArenaBossState::ChargeSeconds(float distance) const {
    const BossRushSkillSettings& settings = Controller.Settings->Rush;
    return distance / settings.RushDistance * settings.RushDuration;
}

void RushArenaBossState::ShowEffect(const Ref<Object>& effect, bool shown) const {
    if (effect) effect->SetActive(shown);
}

void RushArenaBossState::Enter(std::optional<TypeId>) {
    if (Controller.Effects && Controller.Effects->SkillEffect) Controller.Effects->SkillEffect->Show();
    _stateProgression.Reset();
    Under(&Entry, Sequence());
}

Task<> RushArenaBossState::Sequence() {
    const BossRushSkillSettings& settings = Controller.Settings->Rush;
    const ArenaBossAnimationData& clips = Controller.AnimationsSet->Rush;
    ArenaBossEffects* effects = Controller.Effects;
    FaceTarget(Controller);
    if (effects) ShowEffect(effects->RushPulseEffects, true);
    Object& body = Controller.Owner();
    // The end of the charge is fixed before the warning is drawn, so the arrow and the later
    // movement share one target and one distance.
    const Vec3 target = Flat(_arena.ClampPosition(body.Position() + body.Forward() * settings.RushDistance));
    const float distance = Distance(Flat(body.Position()), target);
    Object& arrow = Instantiate(*settings.RushZone, Flat(body.Position(), 0.25f), body.Rotation());
    _rushZone = &arrow.Require<BossSkillArrowZone>();
    _rushZone->Animate(body, distance, 1);
    if (clips.EntryClip) {
        ClipState& entry = Controller.Animator->Play(clips.EntryClip);
        co_await Delay(entry.Duration());
    }
    if (clips.Clip) Controller.Animator->Play(clips.Clip);
    if (_rushZone) Destroy(_rushZone->Owner());
    _rushZone = nullptr;
    // The dealer hangs on the body at its origin, so it travels with the charge and strikes
    // whatever it meets on the way.
    Object& dealer = Instantiate(*settings.RushDamageDealer, &body);
    dealer.SetLocalPosition(Vec3(0));
    dealer.SetLocalRotation(NoRotation);
    _rushDamageDealer = &dealer.Require<RushDamageDealer>();
    _rushDamageDealer->LoadBoss(
        body, settings.RushDamageMultiplier * static_cast<float>(Controller.BattlePower) / settings.Delay);
    if (effects) ShowEffect(effects->RunRushEffect, true);
    const float seconds = ChargeSeconds(distance);
    Tween::Move(&Entry, &body, target, seconds).Ease(Ease::InSine).OnComplete([this] { Stun(); });
    const float fade = clips.ExitClip ? clips.ExitClip.Fade : 0;
    // The exit clip starts early by its fade, so that the blend ends together with the charge: 0.5
    // seconds with a fade of 0.2 waits 0.3. A fade longer than the charge starts the clip at once.
    co_await Delay(std::max(seconds - fade, 0.f));
    if (clips.ExitClip) Controller.Animator->Play(clips.ExitClip);
}

// Runs when the charge has reached its target. The return to the fight is scheduled under Entry,
// as the charge was, and the damage dealer stays on the body until Exit.
void RushArenaBossState::Stun() {
    if (ArenaBossEffects* effects = Controller.Effects) {
        ShowEffect(effects->RushPulseEffects, false);
        ShowEffect(effects->StunEffect, true);
        ShowEffect(effects->RunRushEffect, false);
    }
    Controller.Animator->Play(Controller.AnimationsSet->Stun.Clip);
    AfterReal(&Entry, Controller.Settings->Rush.StunDuration, [this] { ReturnToFight(); });
}

// The state can be left during the warning, the charge or the stun, so the three effects are
// switched off whichever of them is on, and the arrow and the dealer are removed where they still
// exist.
void RushArenaBossState::Exit(TypeId) {
    if (ArenaBossEffects* effects = Controller.Effects) {
        ShowEffect(effects->RunRushEffect, false);
        ShowEffect(effects->RushPulseEffects, false);
        ShowEffect(effects->StunEffect, false);
    }
    if (_rushZone) Destroy(_rushZone->Owner());
    if (_rushDamageDealer) Destroy(_rushDamageDealer->Owner());
    _rushZone = nullptr;
    _rushDamageDealer = nullptr;
}

void AoeAttackFightState::Enter(std::optional<TypeId>) {
    if (Controller.Effects && Controller.Effects->SkillEffect) Controller.Effects->SkillEffect->Show();
    _stateProgression.Reset();
    Under(&Entry, Salvoes());
}

Task<> AoeAttackFightState::Salvoes() {
    const BossDamageZoneSkillSettings& settings = Controller.Settings->DamageZone;
    const ArenaBossAnimationData& clips = Controller.AnimationsSet->AirShoot;
    const int salvoes = Random::Range(2, 4);
    // The damage has to be loaded before the first launch, because a zone receives it when its
    // projectile reaches the top.
    _spawner.LoadDamage(settings.DamageMultiplier * static_cast<float>(Controller.BattlePower) / settings.Delay);
    for (int salvo = 0; salvo < salvoes; ++salvo) {
        if (clips.EntryClip) co_await Delay(Controller.Animator->Play(clips.EntryClip).Duration());
        if (clips.Clip) Controller.Animator->Play(clips.Clip);
        HeroesSquad* squad = Controller.Squad;
        Object* container = squad ? squad->UnitsContainer() : nullptr;
        // The spots are drawn around where the squad stands at the start of this salvo, or around
        // the boss when there is no squad to aim at.
        _spawner.CreatePositions(container ? container->Position() : Controller.Position());
        for (int j = 0; j < _spawner.ZonesPositionsCount(); ++j) {
            _spawner.LaunchProjectile(j);
            // Projectiles leave in groups with a flash and a pause after each full one: 8 in
            // groups of 3 pause after the third and the sixth, and the last two go without.
            if ((j + 1) % settings.ProjectilesPerShoot == 0) {
                _spawner.ShowMuzzle();
                co_await Delay(settings.DelayBetweenSpawn);
            }
        }
        if (clips.ExitClip) co_await Delay(Controller.Animator->Play(clips.ExitClip).Duration());
        Controller.Animator->Play(Controller.AnimationsSet->Idle.Clip);
        // The next salvo clears the list of projectiles, so the last one must be down before it
        // starts. After the final salvo there is no such wait.
        if (salvo + 1 < salvoes) co_await Until([this] { return _spawner.AllProjectilesDown(); });
    }
    FaceTarget(Controller);
    ReturnToFight();
}

void AoeAttackFightState::Tick() {
    FaceTarget(Controller);
}

void AoeAttackFightState::Exit(TypeId) {
    _spawner.Deactivate();
}

// The volley starts at the clip's first hit event, not on entry. It runs outside the Entry scope,
// so leaving the state does not stop it.
void ShootArenaBossState::Enter(std::optional<TypeId>) {
    Controller.Animator->Attack(Controller.AnimationsSet->RangeAttack.Clip, [this] { Volley(); });
    FaceTarget(Controller);
    _stateProgression.Reset();
}

Task<> ShootArenaBossState::Volley() {
    // The volley is fired whole, also when the boss falls meanwhile; only its return belongs to this entry.
    const Stamp entry = Entry.WorkStamp();
    const BossShootSkillSettings& settings = Controller.Settings->Shoot;
    const ArenaBossBaseSettings& base = Controller.Settings->Base;
    // The damage follows the basic attack's figures, not the skill's own: a multiplier of 2, a
    // battle power of 100 and an attack delay of 4 give 50 per shot.
    const float damage = base.DamageMultiplier * static_cast<float>(Controller.BattlePower) / base.AttackDelay;
    co_await Delay(0.2f);
    const std::vector<float> fan =
        HookBossState::FanAngles(settings.ProjectilesPerShot, static_cast<float>(settings.ShootingSpreadAngle));
    // The direction is taken once, after the short wait, so the fan keeps its shape even if the
    // boss turns between the shots.
    const Vec3 forward = Controller.Owner().Forward();
    for (const float angle : fan) {
        if (Controller.ItemsData && Controller.ItemsData->ShootProjectile)
            LaunchBossShot(Controller, _pool, Controller.ItemsData->ShootProjectile,
                           (Yaw(angle) * forward) * settings.ProjectileSpeed, damage, settings.ProjectilePenetration,
                           settings.ProjectileLifetime, 0, 1);
        co_await Delay(settings.DelayBetweenProjectiles);
    }
    // The stamp was taken before the first wait. If the state has been left since then, returning
    // here would break off whatever state has followed.
    if (entry.IsCurrent()) ReturnToFight();
}

} // namespace greenhold::battle
