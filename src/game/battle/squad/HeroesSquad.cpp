/*
 * Keeps the squad's units in formation, moves them along the road and holds them inside its width,
 * and sums their power. Units join through Add and leave through Remove, which the Died event
 * calls; both then refresh the voices, the bounds and the power, since all three are derived from
 * the list of living heroes. Points give each hero a place under the units container, bounds are
 * measured from those places, and movement clamps the container by the bounds. The root carries
 * the forward motion and the container the sideways one. Companions have a list and places of
 * their own and do not count towards losing.
 */
#include "game/battle/squad/HeroesSquad.h"

#include "engine/async/Waits.h"
#include "engine/base/Time.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/combat/Shooting.h"
#include "game/battle/combat/ShootingAudio.h"
#include "game/battle/squad/AdditionalHero.h"
#include "game/battle/squad/HeroAnimator.h"
#include "game/battle/squad/JoystickRun.h"
#include "game/battle/squad/SquadPower.h"
#include "game/battle/squad/SquadStates.h"

namespace greenhold::battle {
namespace {

// Units per row, front first, by the number of units laid out (5 to 14).
const std::array<std::vector<int>, 10> UnitsInRows{{
    {2, 3},
    {2, 3, 1},
    {2, 3, 2},
    {2, 3, 3},
    {2, 3, 4},
    {2, 3, 4, 1},
    {2, 3, 4, 2},
    {2, 3, 4, 3},
    {2, 3, 4, 3, 1},
    {2, 3, 4, 3, 2},
}};

// Counts outside the table use its nearest end: 3 units get the layout for 5, which is {2, 3}, and
// 9 units get entry 4, which is {2, 3, 4}.
const std::vector<int>& RowsFor(int count) {
    return UnitsInRows[std::min(std::max(count, 5), SquadPoints::MaxCount) - 5];
}

} // namespace

REGISTER(HeroesSquad);

// The point stores the position even while it is free, so the next unit placed here finds it; a
// hero already on it moves at once.
void SquadPoint::UpdatePosition(Vec3 position) {
    Position = position;
    if (_hero) _hero->Owner().SetLocalPosition(position);
}

// Places left by the dead are filled first, lowest index first, and without a reshuffle: with 4
// and then 1 freed, the next unit takes 1 and the one after it 4. Only when no freed place is left
// is the formation laid out anew and the first free point taken.
SquadPoint* SquadPoints::GetFreePoint(bool reshuffle) {
    // Counted before the reshuffle, so that the new layout already has room for the unit that is
    // joining.
    ++_heroesCount;
    if (!_freePoints.empty()) {
        const auto lowest = std::min_element(_freePoints.begin(), _freePoints.end());
        const int index = *lowest;
        _freePoints.erase(lowest);
        return &_points[index];
    }
    if (reshuffle) Reshuffle();
    for (SquadPoint& point : _points)
        if (point.IsFree()) return &point;
    return nullptr;
}

// Takes a point by its index instead of searching for a free one. An index beyond the points
// throws through at().
SquadPoint& SquadPoints::GetPointToPlace(int index) {
    ++_heroesCount;
    return _points.at(index);
}

// Records the index for GetFreePoint to hand out again and leaves the other units where they are.
// A hero that stands on no point changes nothing.
void SquadPoints::FreePoint(const Hero& hero) {
    for (int index = 0; index < Capacity; ++index) {
        if (!_points[index].HasHero(hero)) continue;
        _points[index].Free();
        _freePoints.push_back(index);
        --_heroesCount;
        return;
    }
}

// Each row is centred on x 0 and lies one Step behind the row before it. A row of three starts at
// (1 - 3) * Step / 2 and so stands at -Step, 0 and Step; a row of two stands at half a Step to
// either side.
std::vector<Vec3> SquadPoints::GetPositions(int count) const {
    std::vector<Vec3> positions;
    const std::vector<int>& rows = RowsFor(count);
    for (int row = 0; row < static_cast<int>(rows.size()); ++row)
        for (int unit = 0; unit < rows[row]; ++unit)
            positions.emplace_back(static_cast<float>(1 - rows[row]) * Step / 2 + Step * static_cast<float>(unit), 0,
                                   -Step * static_cast<float>(row));
    return positions;
}

// Gives new positions to the points in index order and moves the heroes on them. The smallest
// layout has five places, so the swap below has its elements even for a single unit.
void SquadPoints::Reshuffle() {
    std::vector<Vec3> positions = GetPositions(_heroesCount);
    // The middle of the second row comes before its left end, so that a third unit stands behind the front pair.
    std::swap(positions[2], positions[3]);
    // Points past the laid out count keep the position they had.
    for (std::size_t index = 0; index < positions.size(); ++index) _points[index].UpdatePosition(positions[index]);
}

SquadPoint* SquadPoints::GetPoint(const Hero& hero) {
    for (SquadPoint& point : _points)
        if (point.HasHero(hero)) return &point;
    return nullptr;
}

// Rows run towards negative z, so companions stand in front of the heroes: one in the middle, two
// at equal distances from it.
std::vector<Vec3> SquadPoints::GetAdditionalHeroPositions() const {
    if (_additionalHeroesCount <= 1) return {{0, 0, 3.75f}};
    return {{-5.f / 3, 0, 3.75f}, {5.f / 3, 0, 3.75f}};
}

void SquadBounds::SetLevelBounds(float levelWidth, const std::vector<Ref<Hero>>& heroes) {
    _levelWidth = levelWidth;
    Refresh(heroes);
}

// The order matters, as the move bounds are worked out from the centre and the width found just
// before.
void SquadBounds::Refresh(const std::vector<Ref<Hero>>& heroes) {
    CalculateLocalCenter(heroes);
    CalculateSquadWidth(heroes);
    CalculateMoveBounds();
}

// The average of the heroes' places, not the middle between the outermost ones; an empty squad has
// its centre at zero.
void SquadBounds::CalculateLocalCenter(const std::vector<Ref<Hero>>& heroes) {
    LocalCenter = Vec3(0);
    if (heroes.empty()) return;
    for (const Ref<Hero>& hero : heroes) LocalCenter += hero->Owner().LocalPosition();
    LocalCenter /= static_cast<float>(heroes.size());
}

// Both sides start from 0, so the container's own centre line always counts: units at x 1 and 3
// give a width of 3, not 2.
void SquadBounds::CalculateSquadWidth(const std::vector<Ref<Hero>>& heroes) {
    float left = 0;
    float right = 0;
    for (const Ref<Hero>& hero : heroes) {
        left = std::min(left, hero->Owner().LocalPosition().x);
        right = std::max(right, hero->Owner().LocalPosition().x);
    }
    _squadWidth = right - left;
}

// Limits for the container's local x, shifted against the squad's centre. With a level width of
// 12, a squad width of 4, a radius of 0.5 and a centre at x 1, half is 3.5 and the container may
// go from -4.5 to 2.5.
void SquadBounds::CalculateMoveBounds() {
    const float half = _levelWidth * 0.5f - _squadWidth * 0.5f - _heroRadius;
    _leftBounds = -half - LocalCenter.x;
    _rightBounds = half - LocalCenter.x;
}

SquadMovement::SquadMovement(Object& squad, Object& container, const SquadBounds& bounds, float moveSpeed,
                             SquadRunDirectionState& direction)
    : CurrentMoveSpeed(moveSpeed),
      _transform(squad),
      _heroesContainer(container),
      _bounds(bounds),
      _direction(direction),
      _baseMoveSpeed(moveSpeed) {}

// Moves the container inside the squad and leaves the root alone. The sum is clamped rather than
// the step, so a step of 0 still pulls the container back inside bounds that have narrowed.
void SquadMovement::SideMove(float deltaX) {
    Vec3 local = _heroesContainer.LocalPosition();
    local.x = _bounds.Clamp(local.x + deltaX);
    _heroesContainer.SetLocalPosition(local);
}

void SquadMovement::ForwardMove() {
    _transform.Translate(_moveForwardVector * Time::Delta());
}

void SquadMovement::Move(float deltaX) {
    SideMove(deltaX);
    ForwardMove();
}

void SquadMovement::SetMoveDirection(SquadRunDirection direction) {
    // A reference into the shared direction state, so each branch sets the sign for its other
    // readers together with the squad's own vector.
    int& shared = _direction.Direction;
    switch (direction) {
        case SquadRunDirection::Forward:
            shared = 1;
            _moveForwardVector = {0, 0, ForwardSpeed};
            break;
        case SquadRunDirection::Backward:
            shared = -1;
            _moveForwardVector = {0, 0, -BackwardSpeed};
            break;
        default:
            // The road comes to the squad instead.
            shared = 0;
            _moveForwardVector = Vec3(0);
            break;
    }
}

void SquadPowerInfo::Add(const HeroPowerInfo& info) {
    TotalBattlePower += info.BattlePower;
    TotalAttackPower += info.AttackPower;
    TotalSurvivePower += info.SurvivePower;
}

void SquadPowerInfo::Remove(const HeroPowerInfo& info) {
    TotalBattlePower -= info.BattlePower;
    TotalAttackPower -= info.AttackPower;
    TotalSurvivePower -= info.SurvivePower;
}

HeroesSquad::HeroesSquad() = default;
HeroesSquad::~HeroesSquad() = default;

// The container has to exist before the movement, which is built on it, and the direction state
// must be set by this time, as it is dereferenced here.
void HeroesSquad::OnCreate() {
    _unitsContainer = Object::Create("UnitsContainer", &Owner());
    _stateMachine = std::make_unique<SquadStateMachine>(*this);
    _movement = std::make_unique<SquadMovement>(Owner(), *_unitsContainer, _bounds, _moveSpeed, *_direction);
    _pickerZone = Owner().GetInChildren<EnemiesPickerZone>(Inactive::Include);
    _baseStatsModifier.SetupModifiers();
    _attackStatsModifier.SetupModifiers();
    _shootingAudioHandler = std::make_unique<greenhold::battle::ShootingAudioHandler>();
}

// Subscriptions last only while the squad is enabled, so each enabling makes them again. On the
// first one the events may not be known yet; SubscribeEvents then does it.
void HeroesSquad::OnEnable() {
    if (_events) SubscribeEvents(*_events);
}

void HeroesSquad::SubscribeEvents(HeroesEvents& events) {
    _events = &events;
    // A disabled squad only remembers the events, and OnEnable subscribes later.
    if (!IsActiveAndEnabled()) return;
    _events->Died.Subscribe(WhileEnabled(), [this](ISquadMember& member) { Remove(member); });
    _events->Upgraded.Subscribe(WhileEnabled(), [this] { HandleUpgraded(); });
}

void HeroesSquad::HandleUpgraded() {
    RefreshVoices();
}

// The weapon and the modifiers are set before the power is summed. The unit must already stand at
// its place, as RefreshBounds reads its local position.
void HeroesSquad::Add(Hero& hero) {
    _heroes.emplace_back(&hero);
    if (_defaultWeapon) hero.SetWeapon(*_defaultWeapon);
    hero.Stats.SetModifiers(_baseStatsModifier, _attackStatsModifier);
    ApplyCurrentState(hero);
    RefreshBounds();
    CalculateBattlePower();
    RefreshVoices();
}

// Returns a dead hero to the living. It gets a new place, because Remove freed the old one, but no
// weapon or modifiers are set here as they are in Add. The caller takes the hero off the list of
// the dead, as TakeLastDead does.
void HeroesSquad::AddResurrected(Hero& hero) {
    if (SquadPoint* point = _squadPoints.GetFreePoint(true)) {
        point->Place(hero);
        hero.Owner().SetLocalPosition(point->Position);
    }
    Object& body = hero.Owner();
    const float height = body.LocalScale().y;
    Tween::Sequence(&body)
        .Append(Tween::ScaleY(&body, body, height * 1.2f, 0.3f).From(height * 0.4f))
        .Append(Tween::ScaleY(&body, body, height, 0.1f));
    _heroes.emplace_back(&hero);
    RefreshVoices();
    ApplyCurrentState(hero);
    RefreshBounds();
    CalculateBattlePower();
    if (hero.Animator) hero.Animator->Resurrect();
    hero.ShowShadow(true);
    // In the arena every unit runs on its own.
    if (_stateMachine->IsIn<JoystickRunSquadState>()) body.SetParent(nullptr);
}

void HeroesSquad::Add(AdditionalHero& companion) {
    _additionalHeroes.emplace_back(&companion);
    companion.Stats.SetModifiers(_baseStatsModifier, _attackStatsModifier);
    // The points keep their own count of companions, and it decides between one place and two, so
    // it has to change before the companions are placed.
    _squadPoints.AddAdditionalHero();
    PlaceAdditionalHeroes();
    CalculateBattlePower();
}

void HeroesSquad::RemoveAdditional(const AdditionalHero& companion) {
    const auto found = std::ranges::find_if(_additionalHeroes,
                                            [&](const Ref<AdditionalHero>& each) { return each.Get() == &companion; });
    if (found == _additionalHeroes.end()) return;
    _additionalHeroes.erase(found);
    _squadPoints.RemoveAdditionalHero();
    PlaceAdditionalHeroes();
}

AdditionalHero* HeroesSquad::GetAdditionalHero(AdditionalHeroName name) const {
    for (const Ref<AdditionalHero>& companion : _additionalHeroes)
        if (companion && companion->Name == name) return companion.Get();
    return nullptr;
}

// Drops companions that were destroyed elsewhere, so that the rest take the places from the first
// one on. There are two places at most; further companions stay where they are.
void HeroesSquad::PlaceAdditionalHeroes() {
    std::erase_if(_additionalHeroes, [](const Ref<AdditionalHero>& each) { return !each; });
    const std::vector<Vec3> places = _squadPoints.GetAdditionalHeroPositions();
    for (std::size_t index = 0; index < _additionalHeroes.size() && index < places.size(); ++index)
        _additionalHeroes[index]->Owner().SetLocalPosition(places[index]);
}

// Moves a fallen member from the living to the dead. One that is not listed returns early, so a
// repeated death neither frees a point twice nor raises Lost again.
void HeroesSquad::Remove(ISquadMember& member) {
    if (auto* companion = dynamic_cast<AdditionalHero*>(&member)) {
        // A companion's fall never loses the battle.
        if (std::ranges::none_of(_additionalHeroes, [&](const auto& each) { return each.Get() == companion; })) return;
        RemoveAdditional(*companion);
        _deadAdditionalHeroes.emplace_back(companion);
        return;
    }
    if (auto* hero = dynamic_cast<Hero*>(&member)) {
        const auto found = std::find(_heroes.begin(), _heroes.end(), hero);
        if (found == _heroes.end()) return;
        // The place is freed while the hero still stands on it, since it is found by the hero and
        // not by an index.
        _squadPoints.FreePoint(*hero);
        _deadHeroes.emplace_back(hero);
        _heroes.erase(found);
        RefreshVoices();
        RefreshBounds();
        // The formation keeps its gaps.
        CalculateBattlePower();
    }
    if (_heroes.empty()) Lost.Raise();
}

void HeroesSquad::Activate() {
    for (const Ref<Hero>& hero : _heroes)
        if (hero->Animator) hero->Animator->Activate();
    for (const Ref<AdditionalHero>& companion : _additionalHeroes)
        if (companion && companion->Animator) companion->Animator->StartRun();
}

// The run state receives its input and aim mode before it is entered, so that its start can
// already rely on them.
void HeroesSquad::StartShooting(InputHandler& input, bool useAutoAim) {
    auto& run = _stateMachine->Get<ShootingRunSquadState>();
    run.Input = &input;
    run.UseAutoAim = useAutoAim;
    _stateMachine->StartShootingRun();
}

void HeroesSquad::MoveToTarget(Vec3 position) {
    _stateMachine->MoveToTarget(position);
}

// Remembered for units that join later as well, so it may be called on an empty squad, as the
// factory does right after making it.
void HeroesSquad::SetWeapon(const WeaponConfig& weapon) {
    _defaultWeapon = &weapon;
    ApplyToUnits([&](Hero& hero) {
        hero.SetWeapon(weapon);
        if (hero.Effects) hero.Effects->ShowNewWeaponEffect();
    });
    CalculateBattlePower();
}

// Changes add up: two calls with 0.1 for damage raise the modifier by 0.2, and a negative value
// takes away. The type picks between the base and the attack modifiers, which the whole squad
// shares.
void HeroesSquad::ApplyModifier(UnitStatsType type, float addValue) {
    switch (type) {
        case UnitStatsType::CriticalChance: _attackStatsModifier.CriticalChance += addValue; break;
        case UnitStatsType::Damage: _attackStatsModifier.Damage += addValue; break;
        case UnitStatsType::Health: _baseStatsModifier.Health += addValue; break;
    }
    for (const Ref<Hero>& hero : _heroes) {
        if (!hero->Effects) continue;
        if (addValue > 0)
            hero->Effects->ShowPowerUpEffect();
        else
            hero->Effects->ShowPowerDownEffect();
    }
    CalculateBattlePower();
}

// A unit that falls here may leave the list through Remove in the middle of the loop, which is why
// this goes through ApplyToUnits and its copy.
void HeroesSquad::TakeDamage(float damage) {
    ApplyToUnits([damage](Hero& hero) { hero.TakeDamage(damage); });
}

void HeroesSquad::Heal(float amount) {
    ApplyToUnits([amount](Hero& hero) {
        if (hero.IsAlive()) hero.GetHealth().Heal(amount);
    });
}

void HeroesSquad::ApplyToUnits(const std::function<void(Hero&)>& action) const {
    if (!action) return;
    // The action may change the list, so it runs over a copy.
    const std::vector<Ref<Hero>> heroes(_heroes);
    for (const Ref<Hero>& hero : heroes)
        if (hero) action(*hero);
}

void HeroesSquad::AnimateMove(float deltaX) const {
    const int sign = deltaX > 0 ? 1 : (deltaX < 0 ? -1 : 0);
    for (const Ref<Hero>& hero : _heroes)
        if (hero->Animator) hero->Animator->Move(sign);
}

void HeroesSquad::RemoveLastUnit() {
    for (auto each = _heroes.rbegin(); each != _heroes.rend(); ++each) {
        if ((*each)->Name != HeroName::Default) continue;
        (*each)->Die();
        // The death may have erased the unit from the list and so broken the iterator; the loop
        // must not go on.
        return;
    }
}

// Makes room within MaxCount, where the living and the dead count together, by dropping the latest
// dead default units. Named heroes are never forgotten, so the loop also ends when only they are
// left among the dead.
void HeroesSquad::ForgetDeadDefaultUnits() {
    while (_heroes.size() + _deadHeroes.size() >= static_cast<std::size_t>(SquadPoints::MaxCount)) {
        const auto unit = std::find_if(_deadHeroes.rbegin(), _deadHeroes.rend(),
                                       [](const Ref<Hero>& each) { return each && each->Name == HeroName::Default; });
        if (unit == _deadHeroes.rend()) break;
        // Turns the reverse iterator into a forward one at the same element: for the unit at index
        // 3, unit.base() points at 4 and next(unit).base() at 3.
        _deadHeroes.erase(std::next(unit).base());
    }
}

// The latest to die comes back first. The returned reference can itself be empty if that hero was
// destroyed meanwhile, which differs from nullopt for an empty list.
std::optional<Ref<Hero>> HeroesSquad::TakeLastDead() {
    if (_deadHeroes.empty()) return std::nullopt;
    Ref<Hero> hero = _deadHeroes.back();
    _deadHeroes.pop_back();
    return hero;
}

Hero* HeroesSquad::GetHeroByName(HeroName name) const {
    for (const Ref<Hero>& hero : _heroes)
        if (hero->Name == name) return hero.Get();
    return nullptr;
}

// Stores a share per hero, from which the factory derives a default unit's stats: 300 among 3
// heroes gives 100.
void HeroesSquad::SetInitialBattlePower(float battlePower) {
    // With nobody in the squad yet, the whole power goes to the first default unit rather than an infinite share.
    const auto count = static_cast<float>(std::max<std::size_t>(_heroes.size(), 1));
    _powerInfo.SetAverageInitialBattlePower(battlePower / count);
}

// Hands the container's offset over to the root, so that the units stay where they are while the
// container is back at zero: with the root at x 1 and the container at 2, the root goes to 3.
void HeroesSquad::ResetCenter() {
    const Vec3 offset = Owner().TransformPoint(_unitsContainer->LocalPosition()) - Owner().Position();
    Owner().Translate(offset);
    _unitsContainer->SetLocalPosition(Vec3(0));
}

// The units leave the hierarchy but stay in the lists, so they still count as living members.
void HeroesSquad::Free() {
    for (const Ref<Hero>& hero : _heroes) hero->Owner().SetParent(nullptr);
    for (const Ref<AdditionalHero>& companion : _additionalHeroes)
        if (companion) companion->Owner().SetParent(nullptr);
}

void HeroesSquad::FreeAdditional(int index) {
    if (index < 0 || index >= static_cast<int>(_additionalHeroes.size())) return;
    // A copy of the reference, as the erase below destroys the element it came from.
    const Ref<AdditionalHero> companion = _additionalHeroes[static_cast<std::size_t>(index)];
    _additionalHeroes.erase(_additionalHeroes.begin() + index);
    if (!companion) return;
    companion->Owner().SetParent(nullptr);
    if (companion->Animator) companion->Animator->TriggerIdle();
    if (auto* collider = companion->Owner().GetInChildren<Collider>()) collider->SetEnabled(false);
}

void HeroesSquad::SetPickerZone(EnemiesPickerZone& zone) {
    _pickerZone = &zone;
}

// Gives a unit that joins during a run what the others got when the state was entered. Guns are
// switched on in every state but idle.
void HeroesSquad::ApplyCurrentState(Hero& hero) {
    SquadState* state = _stateMachine->Current();
    if (!state) return;
    if (!_stateMachine->IsIn<IdleSquadState>()) hero.Shooting->Activate();
    state->ApplyEnterToUnit(hero);
}

void HeroesSquad::Tick() {
    _stateMachine->Tick();
}

void HeroesSquad::FixedTick() {
    _stateMachine->FixedTick();
}

void HeroesSquad::SetLevelBounds(float levelWidth) {
    _bounds.SetLevelBounds(levelWidth, _heroes);
}

// The container is clamped again at once, as a unit that joins or falls changes the limits even
// when nobody steers.
void HeroesSquad::RefreshBounds() {
    _bounds.Refresh(_heroes);
    _movement->Move(0);
}

// Built anew from the living at each change, as the list holds plain pointers and a fallen hero
// must not stay among the voices.
void HeroesSquad::RefreshVoices() {
    std::vector<IShootingVoice*> voices;
    for (const Ref<Hero>& hero : _heroes) voices.push_back(hero.Get());
    _shootingAudioHandler->Refresh(voices);
}

// Summed from zero each time, so changed stats count as well as joins and deaths. Companions add
// nothing, and once the last hero has fallen the previous sum stays.
void HeroesSquad::CalculateBattlePower() {
    if (_heroes.empty()) return;
    _powerInfo.Reset();
    for (const Ref<Hero>& hero : _heroes) _powerInfo.Add(BattlePowerUtility::GetBattlePower(*hero));
}

} // namespace greenhold::battle
