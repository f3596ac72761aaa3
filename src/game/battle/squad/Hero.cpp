/*
 * Sets up a hero's stats, health, shooting and shield, takes it through damage, death and revival,
 * and detaches its body for hooks and pushes. Shots start in the animator, whose callback reaches
 * the shooting controller through Shoot. Die and Revive work as a pair, sharing the death flag and
 * the list of colliders switched off. HookedHandler serves companions as well; its single active
 * flag makes a hook and a push exclude each other until ReturnToSquad clears it.
 */
#include "game/battle/squad/Hero.h"

#include "engine/async/Waits.h"
#include "engine/base/Time.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/battle/combat/Health.h"
#include "game/battle/combat/Shields.h"
#include "game/battle/combat/Shooting.h"
#include "game/battle/squad/HeroAnimator.h"
#include "game/battle/squad/HeroStatistics.h"
#include "game/battle/squad/HeroesUpgrade.h"

namespace greenhold::battle {

REGISTER(Hero);

Hero::Hero() = default;
Hero::~Hero() = default;

void Hero::OnCreate() {
    if (!_weaponConfig || !_settings) throw Error("'{}' needs a weaponConfig and settings", Owner().Path());
    Effects = Owner().GetInChildren<HeroEffects>(Inactive::Include);
    // Health takes its starting value from these stats and the shooting controller is built with
    // them, so they come first.
    Stats = UnitStats(*_settings, *_weaponConfig);
    Health = Owner().GetInChildren<greenhold::battle::Health>(Inactive::Include);
    if (!Health) throw Error("'{}' has no Health", Owner().Path());
    Health->SetValue(Stats.Health());
    Animator = Owner().GetInChildren<PlayerAnimator>();
    if (Animator) Animator->Configure([this] { Shoot(); });
    Weapon = Owner().GetInChildren<greenhold::Weapon>();
    Statistic = std::make_unique<HeroGameplayStatistic>();
    // The events are dereferenced here and the pool a few lines below, so both must be injected
    // before OnCreate runs.
    UpgradeProgression = std::make_unique<HeroUpgradeProgression>(*this, *_events);
    Audio = Owner().GetInChildren<AudioSource>(Inactive::Include);
    UpgradeProgression->Upgraded.Subscribe(this, [this] { UpgradeCompleted.Raise(); });
    Shooting = std::make_unique<ShootingController>(
        Owner(), Weapon.Get(), Stats, *_weaponConfig, [this](float damage) { Statistic->AddDealtDamage(damage); },
        *_pool, &UpgradeCompleted);
    Shooting->RefreshShootingTimerToRandom();
    Shield = std::make_unique<UnitShield>();
    Hooked = std::make_unique<greenhold::battle::HookedHandler>(*this);
}

void Hero::OnEnable() {
    ShowShadow(true);
    if (auto* collider = Owner().GetInChildren<Collider>(Inactive::Include)) collider->SetEnabled(true);
    Shield->AllShieldsDestroyed.Subscribe(WhileEnabled(), [this] {
        if (Effects) Effects->HideShieldEffect();
    });
    Shield->FirstShieldAdded.Subscribe(WhileEnabled(), [this] {
        if (Effects) Effects->ShowShieldEffect();
    });
}

void Hero::OnUpdate() {
    // The healing is credited to the hero it comes from, not to the one being healed, and only
    // when health was really regained.
    const float regained = Health->TryRegenerate(Time::Delta());
    if (Hero* source = Health->RegenerationSource(); source && regained > 0)
        source->Statistic->AddHealthHealed(regained);
}

bool Hero::IsUpgradeComplete() const {
    return UpgradeProgression->IsUpgraded();
}

bool Hero::IsAlive() const {
    return Health && Health->Value() > 0;
}

void Hero::SetWeapon(const WeaponConfig& weapon) {
    // A unit with this flag set keeps its weapon here; the SetUpgradeWeapon overloads do not look
    // at the flag.
    if (_isHero) return;
    _weaponConfig = &weapon;
    // Stats and the shooting controller are each told of the weapon, so a change has to reach
    // both.
    Stats.SetWeapon(weapon);
    Shooting->SetWeapon(weapon);
}

void Hero::SetUpgradeWeapon(const WeaponConfig* weapon) {
    if (!weapon) return;
    _weaponConfig = weapon;
    Stats.SetUpgradeWeapon(*weapon);
    Shooting->SetWeapon(*weapon);
}

// Takes ready-made stats in place of those from the config and leaves _weaponConfig as it was.
void Hero::SetUpgradeWeapon(const WeaponConfig& weapon, const WeaponStats& stats) {
    Stats.SetWeaponStats(stats);
    Shooting->SetWeapon(weapon, stats);
}

void Hero::UpgradeAppearance() {
    if (Appearance) Appearance->SetActive(false);
    if (!UpgradedAppearance) return;
    UpgradedAppearance->SetActive(true);
    // The animator and weapon belong to the look being shown, so both are looked up again. The new
    // animator needs the Shoot callback, or its clip would fire nothing. If the new look has no
    // weapon, the controller keeps the one it had.
    Animator = UpgradedAppearance->GetInChildren<PlayerAnimator>();
    if (Animator) Animator->Configure([this] { Shoot(); });
    Weapon = UpgradedAppearance->GetInChildren<greenhold::Weapon>();
    if (Weapon) Shooting->SetWeapon(*Weapon);
}

void Hero::Shoot() {
    Shooting->Shoot();
}

void Hero::TakeDamage(float damage) {
    if (!IsAlive()) return;
    float reaching = damage;
    const bool hadShield = Shield->ModifyDamage(damage, reaching);
    Health->TakeDamage(reaching);
    Statistic->AddReceivedDamage(reaching);
    const int blocked = hadShield ? CeilToInt(damage - reaching) : 0;
    // Raised even when the shield absorbs the whole hit: 8 damage with nothing reaching health is
    // reported as 8 blocked and 0 reaching.
    if (_events) _events->Damaged.Raise(*this, blocked, CeilToInt(reaching));
    TryDie();
}

void Hero::TryDie() {
    if (Health->Progression() <= 0) Die();
}

void Hero::Die() {
    if (_hasDied) return;
    // Set before any effect or event, so a listener that calls Die again returns at once.
    _hasDied = true;
    // A unit that is made to die with health left would otherwise still draw attacks and die again.
    if (Health->Value() > 0) Health->TakeDamage(Health->Value());
    for (Collider* collider : Owner().GetAllInChildren<Collider>(Inactive::Include)) {
        // Colliders that were already off are not recorded, so Revive does not switch them on by
        // mistake.
        if (!collider->IsEnabled()) continue;
        collider->SetEnabled(false);
        _collidersOffInDeath.emplace_back(collider);
    }
    if (Effects) {
        Effects->HideUpgradeLoopEffect();
        Effects->HideShieldEffect();
    }
    ShowShadow(false);
    if (Animator) Animator->Die();
    if (_events) _events->Died.Raise(*this);
}

void Hero::Revive(float health) {
    _sinking.CancelWork();
    // Health comes back before the death flag is cleared, so the hero is not open to dying again
    // while still at zero. The list is emptied as it is restored, which lets the next death record
    // its own colliders.
    Health->Heal(health);
    _hasDied = false;
    // It stayed active while it lay dead, so activation would not bring its colliders back: its body's, and those of
    // its gun's flames.
    for (const Ref<Collider>& collider : std::exchange(_collidersOffInDeath, {}))
        if (collider) collider->SetEnabled(true);
}

void Hero::ShowShadow(bool shown) {
    if (_shadow) _shadow->SetActive(shown);
}

// Returns false while a hook or push is under way. On success the body hangs under the hook and
// moves with it.
bool HookedHandler::TryActivateHook(Object& hook) {
    if (_isActive) return false;
    _isActive = true;
    _hero.Transform().SetParent(&hook);
    return true;
}

bool HookedHandler::TryActivatePush(Vec3 direction) {
    if (_isActive) return false;
    _isActive = true;
    Push(&_hero.Transform(), this, direction);
    return true;
}

Task<> HookedHandler::Push(Scope* member, HookedHandler* handler, Vec3 direction) {
    Object& body = handler->_hero.Transform();
    // Detached first, so that the former parent's movement does not carry the body during the
    // push.
    body.SetParent(nullptr);
    // For a direction of length 1 the body travels 7 units: from z = 10 along (0, 0, -1) it ends
    // at z = 3. With the pause after it, the push lasts about a second before the return.
    co_await Tween::Move(member, body, body.Position() + direction * 7.f, 0.6f);
    co_await Delay(0.4f);
    handler->ReturnToSquad();
}

// Leaves _isActive set, so the unit cannot be hooked or pushed again until ReturnToSquad. A
// companion has no Hero component and is merely detached, without the stun effect or animation.
void HookedHandler::ReleaseHook() {
    Object& body = _hero.Transform();
    auto* hero = body.Get<Hero>();
    if (const auto* collider = body.GetInChildren<CapsuleCollider>(Inactive::Include);
        collider && hero && hero->Effects)
        hero->Effects->ShowStunEffect(collider->WorldBounds().Max.y);
    body.SetParent(nullptr);
    if (_hero.GetHealth().Value() > 0 && hero && hero->Animator) hero->Animator->TriggerStun(true);
}

void HookedHandler::ReturnToSquad() {
    // Cleared for the dead too, though only a living unit is detached and has its stun animation
    // ended below.
    _isActive = false;
    Object& body = _hero.Transform();
    auto* hero = body.Get<Hero>();
    if (_hero.GetHealth().Value() > 0) {
        body.SetParent(nullptr);
        if (hero && hero->Animator) hero->Animator->TriggerStun(false);
    }
    if (hero && hero->Effects) hero->Effects->HideStunEffect();
}

} // namespace greenhold::battle
