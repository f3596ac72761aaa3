#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game/battle/BattleTypes.h"
#include "game/battle/squad/Hero.h"

namespace greenhold::battle {

class AdditionalHero;
class EnemiesPickerZone;
class InputHandler;
class ShootingAudioHandler;
class SquadStateMachine;

// A place of the formation, local to the squad's units container.
class SquadPoint {
public:
    void Place(Hero& hero) { _hero = &hero; }
    void Free() { _hero = nullptr; }
    bool HasHero(const Hero& hero) const { return _hero == &hero; }
    bool IsFree() const { return !_hero; }
    // Takes the hero standing here along.
    void UpdatePosition(Vec3 position);

    Vec3 Position{0};

private:
    Ref<Hero> _hero;
};

// The formation: rows of 2, 3, 4, 3, 2 from the front, 2.5 apart. A unit that joins takes the lowest place freed by a
// death, so nobody moves; only when none is free is the whole formation laid out again.
class SquadPoints {
public:
    static constexpr float Step = 2.5f;
    static constexpr int Capacity = 16;
    static constexpr int MaxCount = 14;

    // Null when every point is taken.
    SquadPoint* GetFreePoint(bool reshuffle);
    // For heroes placed at squad building, who keep where they were made.
    SquadPoint& GetPointToPlace(int index);
    void FreePoint(const Hero& hero);
    void Reshuffle();
    // Without the swap of the second row's first two places.
    std::vector<Vec3> GetPositions(int count) const;
    SquadPoint* GetPoint(const Hero& hero);
    void AddAdditionalHero() { ++_additionalHeroesCount; }
    void RemoveAdditionalHero() { --_additionalHeroesCount; }
    std::vector<Vec3> GetAdditionalHeroPositions() const;
    bool IsFull() const { return _heroesCount >= MaxCount; }
    int Count() const { return _heroesCount; }
    const SquadPoint& operator[](int index) const { return _points.at(index); }

private:
    std::array<SquadPoint, Capacity> _points{};
    std::vector<int> _freePoints;
    int _heroesCount = 0;
    int _additionalHeroesCount = 0;
};

// How far the units container may be dragged sideways on a road of the level's width.
class SquadBounds {
public:
    void SetLevelBounds(float levelWidth, const std::vector<Ref<Hero>>& heroes);
    void Refresh(const std::vector<Ref<Hero>>& heroes);
    float Clamp(float x) const { return greenhold::Clamp(x, _leftBounds, _rightBounds); }

    Vec3 LocalCenter{0};
    float Left() const { return _leftBounds; }
    float Right() const { return _rightBounds; }

private:
    void CalculateLocalCenter(const std::vector<Ref<Hero>>& heroes);
    void CalculateSquadWidth(const std::vector<Ref<Hero>>& heroes);
    void CalculateMoveBounds();

    float _heroRadius = 0.25f;
    float _squadWidth = 0;
    float _levelWidth = 0;
    float _leftBounds = 0;
    float _rightBounds = 0;
};

// Which way the squad last ran, for the whole game: the road's barrels and bosses read it too, and a battle's level is
// laid out at the pace of the one before until its squad sets off. Owned by the project context.
struct SquadRunDirectionState : Service {
    static constexpr float ForwardSpeed = 8.5f;
    static constexpr float BackwardSpeed = 4.75f;

    // 1 forward, -1 backward, 0 before the first run.
    int Direction = 0;

    float MoveSpeed() const { return Direction < 0 ? BackwardSpeed : ForwardSpeed; }
};

// The squad's run forward and its drag sideways.
class SquadMovement {
public:
    static constexpr float ForwardSpeed = SquadRunDirectionState::ForwardSpeed;
    static constexpr float BackwardSpeed = SquadRunDirectionState::BackwardSpeed;

    SquadMovement(Object& squad, Object& container, const SquadBounds& bounds, float moveSpeed,
                  SquadRunDirectionState& direction);

    int Direction() const { return _direction.Direction; }
    float MoveSpeed() const { return _direction.MoveSpeed(); }

    void SideMove(float deltaX);
    // Of one physics step.
    void ForwardMove();
    void Move(float deltaX);
    void SetMoveDirection(SquadRunDirection direction);
    void MultiplySpeed(int multiplier) { _moveForwardVector *= static_cast<float>(multiplier); }
    void ApplyMoveBonus(float multiplier) { CurrentMoveSpeed = _baseMoveSpeed * multiplier; }
    void RevertMoveBonus() { CurrentMoveSpeed = _baseMoveSpeed; }

    // Of the joystick run.
    float CurrentMoveSpeed;

private:
    Object& _transform;
    Object& _heroesContainer;
    const SquadBounds& _bounds;
    SquadRunDirectionState& _direction;
    float _baseMoveSpeed;
    Vec3 _moveForwardVector{0};
};

class SquadPowerInfo {
public:
    void Add(const HeroPowerInfo& info);
    void Remove(const HeroPowerInfo& info);
    void Reset() { TotalBattlePower = TotalAttackPower = TotalSurvivePower = 0; }
    void SetAverageInitialBattlePower(float power) { AverageInitialBattlePower = power; }
    float CalculateAverageInitialBattlePower(int count) const { return TotalBattlePower / static_cast<float>(count); }

    float TotalBattlePower = 0;
    float TotalAttackPower = 0;
    float TotalSurvivePower = 0;
    // Sizes the default units; set once, at the start of play.
    float AverageInitialBattlePower = 0;
};

// The player's squad in a battle: its living and dead heroes on the formation's points, kept inside the road, running,
// steered, and summed into battle power. `Lost` is raised on each removal that leaves no living hero. Made by the
// heroes factory from the squad template; the heroes are children of its "UnitsContainer".
class HeroesSquad : public Component {
public:
    HeroesSquad();
    ~HeroesSquad() override;

    void Inject(SquadRunDirectionState& direction) { _direction = &direction; }

    void Add(Hero& hero);
    void AddResurrected(Hero& hero);
    // Takes a dead member out.
    void Remove(ISquadMember& member);
    void SubscribeEvents(HeroesEvents& events);
    void HandleUpgraded();
    void Activate();
    void StartShooting(InputHandler& input, bool useAutoAim);
    void MoveToTarget(Vec3 position);
    void SetWeapon(const WeaponConfig& weapon);
    void ApplyModifier(UnitStatsType type, float addValue);
    // Every hero of the squad at the time of the call takes it, also after others have died of it.
    void TakeDamage(float damage);
    // Every living hero of the squad gains that much health, up to his full health.
    void Heal(float amount);
    // Each hero that was in the squad when the call began, in order, but none that has been destroyed since: the
    // action may kill, revive or add heroes.
    void ApplyToUnits(const std::function<void(Hero&)>& action) const;
    void AnimateMove(float deltaX) const;
    // Dead default units are given up, latest first, until the living and the dead fit the formation, and no more.
    void ForgetDeadDefaultUnits();
    // The latest of the dead, taken off their list to be revived; none when nobody is dead.
    std::optional<Ref<Hero>> TakeLastDead();
    // Kills the last default unit, if there is one.
    void RemoveLastUnit();
    Hero* GetHeroByName(HeroName name) const;
    std::vector<Vec3> GetPointsPositions(int count) const { return _squadPoints.GetPositions(count); }
    void SetInitialBattlePower(float battlePower);
    // Moves the squad onto the drag offset, so that its units keep their places in the world.
    void ResetCenter();
    // Lets every unit go from the squad's object.
    void Free();
    // Lets the companion at the index go where it stands: it rests, can no longer be touched and leaves the squad.
    void FreeAdditional(int index);
    void SetPickerZone(EnemiesPickerZone& zone);
    // Brings a unit into the look and work of the current state.
    void ApplyCurrentState(Hero& hero);
    void Tick();
    void FixedTick();
    // Recomputes bounds, then clamps and steps the squad once.
    void RefreshBounds();

    Hero& Item(int index) const { return *_heroes.at(index); }
    SquadPoint* FreePoint() { return _squadPoints.GetFreePoint(true); }
    bool IsFull() const { return _squadPoints.IsFull(); }
    bool IsAlive() const { return !_heroes.empty(); }
    Vec3 Center() const { return Owner().Position() + _bounds.LocalCenter; }
    Object& Transform() const { return Owner(); }
    const WeaponConfig* DefaultWeapon() const { return _defaultWeapon; }
    // Of the road that the squad is held inside.
    void SetLevelBounds(float levelWidth);
    // A rewarded companion joins, with the squad's modifiers, ahead of the formation.
    void Add(AdditionalHero& companion);
    // A companion taken off at squad building; it no longer counts.
    void RemoveAdditional(const AdditionalHero& companion);
    AdditionalHero* GetAdditionalHero(AdditionalHeroName name) const;
    // Every living companion to its place: one in the middle, two on either side.
    void PlaceAdditionalHeroes();

    // Of the joystick run.
    float MoveSpeed() const { return _moveSpeed; }
    // Of the units running back to their places in the joystick run.
    float ReturnMoveSpeed() const { return _returnMoveSpeed; }
    // In order of joining. To act on each of them, `ApplyToUnits` is safe while some die or join.
    const std::vector<Ref<Hero>>& Heroes() const { return _heroes; }
    // In order of death.
    const std::vector<Ref<Hero>>& DeadHeroes() const { return _deadHeroes; }
    // The living rewarded companions, whom the enemies go for first, in order of joining.
    const std::vector<Ref<AdditionalHero>>& AdditionalHeroes() const { return _additionalHeroes; }
    const std::vector<Ref<AdditionalHero>>& DeadAdditionalHeroes() const { return _deadAdditionalHeroes; }
    // Holds the heroes; its local x is the drag offset.
    Object* UnitsContainer() const { return _unitsContainer.Get(); }
    SquadStateMachine& StateMachine() const { return *_stateMachine; }
    greenhold::battle::SquadPoints& SquadPoints() { return _squadPoints; }
    const SquadBounds& Bounds() const { return _bounds; }
    SquadMovement& Movement() const { return *_movement; }
    const SquadPowerInfo& PowerInfo() const { return _powerInfo; }
    greenhold::battle::ShootingAudioHandler& ShootingAudioHandler() const { return *_shootingAudioHandler; }
    EnemiesPickerZone* PickerZone() const { return _pickerZone.Get(); }

    Event<> Lost;

private:
    void OnCreate() override;
    void OnEnable() override;
    void CalculateBattlePower();
    void RefreshVoices();

    float _moveSpeed = SquadMovement::ForwardSpeed;
    float _returnMoveSpeed = 11;
    std::vector<Ref<Hero>> _heroes;
    std::vector<Ref<Hero>> _deadHeroes;
    std::vector<Ref<AdditionalHero>> _additionalHeroes;
    std::vector<Ref<AdditionalHero>> _deadAdditionalHeroes;
    Ref<Object> _unitsContainer;
    std::unique_ptr<SquadStateMachine> _stateMachine;
    greenhold::battle::SquadPoints _squadPoints;
    SquadBounds _bounds;
    std::unique_ptr<SquadMovement> _movement;
    SquadPowerInfo _powerInfo;
    std::unique_ptr<greenhold::battle::ShootingAudioHandler> _shootingAudioHandler;
    Ref<EnemiesPickerZone> _pickerZone;
    const WeaponConfig* _defaultWeapon = nullptr;
    BaseStats _baseStatsModifier;
    AttackStats _attackStatsModifier;
    HeroesEvents* _events = nullptr;
    SquadRunDirectionState* _direction = nullptr;

    DESCRIBE(HeroesSquad, (Component), _moveSpeed, _returnMoveSpeed);
};

} // namespace greenhold::battle
