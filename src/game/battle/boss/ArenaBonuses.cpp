/*
 * Sends barrels with pick-ups into the boss arena and gives the squad what they hold. A timed loop
 * makes a barrel with a bonus as its child and registers the barrel as a target; a shot or a
 * hero's touch breaks it and sets the bonus free. The first squad member to touch the bonus sets
 * off the manager's callback, which applies the effect and shows its text. Inject must come before
 * Load, because the applier keeps the factory pointer it is made with, and without Load no barrel
 * is spawned.
 */
#include "game/battle/boss/ArenaBonuses.h"

#include <algorithm>
#include <cmath>

#include "engine/async/Waits.h"
#include "engine/base/Error.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Widget.h"
#include "game/battle/arena/BossZone.h"
#include "game/battle/combat/Shields.h"
#include "game/battle/squad/AdditionalHero.h"
#include "game/battle/squad/HeroAnimator.h"
#include "game/battle/squad/HeroesFactory.h"
#include "game/battle/squad/HeroesSquad.h"
#include "game/battle/squad/HeroesUpgrade.h"
#include "game/battle/ui/Panels.h"
#include "game/battle/ui/UIFactory.h"

namespace greenhold::battle {

REGISTER(ArenaBonusData);
// Their field `type` is the kind of bonus.
REGISTER_FOLDER(ArenaBonusData, "balance/battle/arena/bonuses");
REGISTER(ArenaBonus);
REGISTER(ArenaBonusContainer);
REGISTER(ArenaBonusView);
REGISTER(ArenaBonusManager);

namespace {

// Health is the member's full health and the shield gets half of it: 200 gives a shield of 100. A
// member that is of neither type, or has no shield, is passed over.
void Shield(ISquadMember& member, float health) {
    UnitShield* shield = nullptr;
    if (auto* hero = dynamic_cast<Hero*>(&member)) shield = hero->Shield.get();
    if (auto* companion = dynamic_cast<AdditionalHero*>(&member)) shield = companion->Shield.get();
    if (shield)
        shield->AddShield({.Health = health * ArenaBonusApplier::ShieldShare, .Armor = ArenaBonusApplier::ShieldArmor});
}

// The share is of the maximum, not of what is left: 0.3 of 200 heals 60. The dead are turned away
// first, so a heal never revives.
void Heal(ISquadMember& member, float share, HeroEffects* effects) {
    Health& health = member.GetHealth();
    if (health.Value() <= 0) return;
    health.Heal(share * health.MaxValue());
    if (effects) effects->ShowHeal();
}

} // namespace

void ArenaBonusApplier::Apply(ISquadMember& member, const ArenaBonusData& data) {
    HeroesSquad* squad = _heroesFactory ? _heroesFactory->Squad() : nullptr;
    // A value of 1.25 adds 0.25, while 0.3 adds 0.3. Speed and heal use the raw value instead.
    const float added = Added(data.Value);
    if (!data.ApplyToSquad) {
        if (data.Type == ArenaBonusType::Shield)
            if (auto* hero = dynamic_cast<Hero*>(&member)) Shield(*hero, hero->Stats.Health());
        if (data.Type == ArenaBonusType::HeroUpgrade && squad) {
            // This is a copy, so the shuffle leaves the squad's own order alone. The first living
            // hero in it that is not yet upgraded gets one step, and the loop ends there.
            std::vector<Ref<Hero>> heroes = squad->Heroes();
            Random::Shuffle(heroes);
            for (const Ref<Hero>& hero : heroes)
                if (hero && hero->IsAlive() && hero->UpgradeProgression && !hero->UpgradeProgression->IsUpgraded()) {
                    hero->UpgradeProgression->Increment(1);
                    break;
                }
        }
        return;
    }
    if (!squad) return;
    switch (data.Type) {
        case ArenaBonusType::DamageBoost: squad->ApplyModifier(UnitStatsType::Damage, added); break;
        case ArenaBonusType::CriticalChance: squad->ApplyModifier(UnitStatsType::CriticalChance, added); break;
        case ArenaBonusType::FireRate: break;
        case ArenaBonusType::MoveSpeed:
            // The pending end of an earlier burst is dropped first, or it would cut the new one
            // short: with 5 seconds each, a second pick at second 3 runs to second 8, not 5.
            _speed.CancelWork();
            squad->Movement().ApplyMoveBonus(data.Value);
            AfterReal(&_speed, data.BonusDuration, [this] {
                // The squad is asked for again when the time is up, since the one at hand now may
                // be gone by then.
                if (HeroesSquad* now = _heroesFactory ? _heroesFactory->Squad() : nullptr)
                    now->Movement().RevertMoveBonus();
            });
            break;
        case ArenaBonusType::Shield:
            // Each shield is sized by its own bearer's health, so the strong get more.
            for (const Ref<Hero>& hero : squad->Heroes())
                if (hero) Shield(*hero, hero->Stats.Health());
            for (const Ref<AdditionalHero>& companion : squad->AdditionalHeroes())
                if (companion) Shield(*companion, companion->Stats.Health());
            break;
        case ArenaBonusType::Heal:
            for (const Ref<Hero>& hero : squad->Heroes())
                if (hero) Heal(*hero, data.Value, hero->Effects.Get());
            for (const Ref<AdditionalHero>& companion : squad->AdditionalHeroes())
                if (companion) Heal(*companion, data.Value, companion->Effects.Get());
            break;
        case ArenaBonusType::HeroUpgrade: break;
    }
}

void ArenaBonus::OnTriggerEnter(Collider& other) {
    if (!IsActive) return;
    ISquadMember* member = other.Owner().GetInParents<ISquadMember>();
    if (!member) return;
    // Cleared before the callback runs, so that a second contact, even one in the same step, finds
    // the bonus used.
    IsActive = false;
    if (_useCallback && _data) _useCallback(*member, *_data);
    if (_pickEffect) _pickEffect->SetActive(true);
    if (_activeObject)
        Tween::Scale(this, _activeObject, 0.f, 0.2f).OnComplete([object = _activeObject] {
            if (object) object->SetActive(false);
        });
    // The object outlives the pick by this delay, so that the shrinking and the pick effect have
    // time to be seen. The shrink takes 0.2 seconds, so a shorter delay would cut it off.
    After(this, _destroyDelay, [this] { Destroy(Owner()); });
}

void ArenaBonusContainer::Init(Vec3 centre, float radius, float angle, Object& bonus) {
    _centre = centre;
    _radius = radius;
    _angle = angle;
    _bonus = &bonus;
    // 1 makes the angle grow and -1 makes it fall; each comes up about half the time.
    _direction = Random::Value() < 0.5f ? 1 : -1;
    _lastPosition = Owner().Position();
    _isAlive = true;
    if (_whole) _whole->SetActive(true);
    if (_broken) _broken->SetActive(false);
}

// The place is worked out afresh from the angle rather than added up, so the barrel can't drift
// off its circle. At 0.1 radians a second a full round takes about 63 seconds.
void ArenaBonusContainer::OnUpdate() {
    if (!_isAlive) return;
    _angle += MoveSpeed * static_cast<float>(_direction) * Time::Delta();
    const Vec3 position(_centre.x + std::cos(_angle) * _radius, _centre.y, _centre.z + std::sin(_angle) * _radius);
    const Vec3 moved = position - _lastPosition;
    // A step of almost nothing, as when the time delta is 0, has no direction to normalize or
    // face, so the rotation stays. Otherwise the roll is the distance over the circumference: with
    // a radius of 1.56 that is about 9.8, so a step of 0.98 turns it by about 36 degrees.
    if (SqrLength(moved) >= 1e-10f) {
        // It rolls as far as it goes.
        const float degrees = glm::length(moved) / (Radius * 2 * Pi) * 360 * static_cast<float>(_direction);
        if (_inner) _inner->SetLocalRotation(_inner->LocalRotation() * AngleAxis(degrees, Axis::Right));
        Owner().SetRotation(LookRotation(Normalized(moved)));
    }
    Owner().SetPosition(position);
    _lastPosition = position;
}

// A companion's touch does not break a barrel, though a companion may take the bonus once it is
// free.
void ArenaBonusContainer::OnTriggerEnter(Collider& other) {
    if (other.Owner().GetInParents<Hero>()) Break();
}

// Both shots and touches end here, and only the first counts. Clearing the flag also stops the
// rolling and makes the target search pass the barrel over.
void ArenaBonusContainer::Break() {
    if (!_isAlive) return;
    _isAlive = false;
    if (_whole) _whole->SetActive(false);
    if (_broken) _broken->SetActive(true);
    if (!_bonus) return;
    // Taken off the barrel, the pick-up no longer moves with it. Its rotation is reset because it
    // has been turning with its parent.
    _bonus->SetParent(nullptr);
    _bonus->SetRotation(NoRotation);
    Tween::MoveY(_bonus.Get(), _bonus, BonusHeight, 0.25f);
}

void ArenaBonusView::SetValue(const TextKey& key) {
    if (_text) _text->SetLocalizationKey(key);
}

void ArenaBonusView::OnEnable() {
    Show();
}

// The punch is not awaited, so it plays while the text rises. The fade starts only after the rise:
// 1.2 and 0.25 seconds make 1.45 by default, and then the view destroys itself.
Task<> ArenaBonusView::Show() {
    auto& group = Owner().GetOrAdd<CanvasGroup>();
    group.Alpha = 1;
    Tween::PunchScale(this, &Owner(), Vec3(0.3f), 0.3f);
    co_await Tween::LocalMoveY(this, &Owner(), Owner().LocalPosition().y + 120, _time).Ease(Ease::OutQuad);
    co_await Tween::To(this, Ref<CanvasGroup>(&group), &CanvasGroup::Alpha, 0.f, 0.25f);
    Destroy(Owner());
}

void ArenaBonusManager::Load(BossFightZoneTile& arena, BossZoneEnemies& targets) {
    _zone = &arena;
    // Barrels keep this far inside the ring: an arena radius of 20 gives them a circle of 13.5.
    _bonusRadius = arena.Radius() - RingInset;
    _bossZoneEnemies = &targets;
    if (!_applier) _applier = std::make_unique<ArenaBonusApplier>(_heroesFactory);
}

void ArenaBonusManager::Activate() {
    // A second call restarts the loop instead of running two side by side.
    _spawning.CancelWork();
    Under(&_spawning, Spawning());
}

Task<> ArenaBonusManager::Spawning() {
    // The first wait is halved: 5 to 7.5 seconds with the default delays, against 10 to 15 between
    // later barrels.
    co_await Delay(Random::Range(_minDelay, _maxDelay) * 0.5f);
    for (;;) {
        SpawnBarrel();
        co_await Delay(Random::Range(_minDelay, _maxDelay));
    }
}

HeroesSquad* ArenaBonusManager::Squad() const {
    return _heroesFactory ? _heroesFactory->Squad() : nullptr;
}

// Uses the same test as the applier, so a yes here means that an upgrade picked at this moment
// would find a hero.
bool ArenaBonusManager::HasHeroToUpgrade() const {
    HeroesSquad* squad = Squad();
    if (!squad) return false;
    return std::ranges::any_of(squad->Heroes(), [](const Ref<Hero>& hero) {
        return hero && hero->IsAlive() && hero->UpgradeProgression && !hero->UpgradeProgression->IsUpgraded();
    });
}

Object* ArenaBonusManager::SpawnBarrel() {
    if (!_zone || !_bonusBarrelPrefab) return nullptr;
    // Empty slots go first, because the prototype of the chosen entry is read below.
    std::erase_if(_availableBonuses, [](const TemplateOf<ArenaBonus>& bonus) { return !bonus; });
    // With nothing left to give, no barrel rolls in.
    if (_availableBonuses.empty()) return nullptr;
    auto chosen = Random::Range(0, static_cast<int>(_availableBonuses.size()));
    const ArenaBonusData* data = _availableBonuses[static_cast<std::size_t>(chosen)].Prototype().Data();
    if (data && data->Type == ArenaBonusType::HeroUpgrade && !HasHeroToUpgrade()) {
        // The upgrade leaves the list for good, not just for this barrel. The erase moves later
        // entries down, so the index has to be drawn again.
        _availableBonuses.erase(_availableBonuses.begin() + chosen);
        if (_availableBonuses.empty()) return nullptr;
        chosen = Random::Range(0, static_cast<int>(_availableBonuses.size()));
    }
    const Vec3 centre = _zone->Centre();
    // A random number of degrees taken as radians, as the barrels have always been placed.
    const float angle = Random::Range(0.f, 360.f);
    const Vec3 start = centre + Vec3(std::cos(angle) * _bonusRadius, 0, std::sin(angle) * _bonusRadius);
    auto& barrel = Instantiate(_bonusBarrelPrefab, start, NoRotation);
    // As the barrel's child, the bonus rides along until the barrel breaks.
    auto& bonus = Instantiate(_availableBonuses[static_cast<std::size_t>(chosen)], &barrel.Owner());
    barrel.Owner().SetPosition(centre + Random::OnUnitSphere() * _bonusRadius);
    barrel.Init(centre, _bonusRadius, angle, bonus.Owner());
    // With a radius of 1.56 this is 4.12 above the barrel's origin, more than its diameter, so the
    // bonus floats clear of it.
    bonus.Owner().SetLocalPosition(Vec3(0, 2 * barrel.Radius + 1, 0));
    bonus.SetUseCallback([this](ISquadMember& member, const ArenaBonusData& used) { UseBonus(member, used); });
    if (_bossZoneEnemies) _bossZoneEnemies->Register(barrel);
    return &barrel.Owner();
}

void ArenaBonusManager::UseBonus(ISquadMember& member, const ArenaBonusData& data) {
    // The effect comes first and does not depend on the text: each return below skips only the
    // view.
    if (_applier) _applier->Apply(member, data);
    HeroesSquad* squad = Squad();
    if (!squad || data.TextValue.IsEmpty() || !_bonusViewPrefab || !_uiFactory) return;
    // Any member of the squad shows it, also one that runs free of the squad's object in the arena.
    const bool ofSquad =
        std::ranges::any_of(squad->Heroes(), [&](const Ref<Hero>& hero) { return hero.Get() == &member; }) ||
        std::ranges::any_of(squad->AdditionalHeroes(),
                            [&](const Ref<AdditionalHero>& companion) { return companion.Get() == &member; });
    if (!ofSquad) return;
    GamePanel* panel = _uiFactory->FindItem<GamePanel>();
    const Camera* camera = Camera::Main();
    if (!panel || !camera) return;
    // Over the heroes where they stand: in the arena they run free of the squad's object, which stays behind.
    Vec3 centre(0);
    int standing = 0;
    for (const Ref<Hero>& hero : squad->Heroes())
        if (hero && hero->IsAlive()) {
            centre += hero->Owner().Position();
            ++standing;
        }
    // With nobody standing there is nothing to average, so the squad's own centre is used and a
    // division by zero avoided.
    centre = standing > 0 ? centre / static_cast<float>(standing) : squad->Center();
    centre.y = 1.5f;
    // The world position is turned into screen coordinates and its depth dropped, since the view
    // lives in the panel.
    auto& view = Instantiate(_bonusViewPrefab, Vec3(Vec2(camera->WorldToScreenPoint(centre)), 0), NoRotation,
                             &panel->DamageContainer());
    view.SetValue(data.TextValue);
}

void ArenaBonusManager::CheckContent() const {
    if (!_bonusBarrelPrefab || !_bonusViewPrefab) throw Error("the barrel and the bonus text are needed");
    // Upgrades are taken off the list once no hero can use them. If it held nothing else it would
    // run empty, and no more barrels would come.
    const bool other = std::ranges::any_of(_availableBonuses, [](const TemplateOf<ArenaBonus>& bonus) {
        return bonus && bonus.Prototype().Data() && bonus.Prototype().Data()->Type != ArenaBonusType::HeroUpgrade;
    });
    if (!other) throw Error("the barrels need a bonus other than a hero's upgrade");
}

} // namespace greenhold::battle
