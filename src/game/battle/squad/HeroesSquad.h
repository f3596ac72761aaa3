#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "game/battle/BattleTypes.h"
#include "game/battle/squad/Hero.h"

namespace greenhold::battle {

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
    float SquadWidth() const { return _squadWidth; }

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
    Vec3 ForwardVector() const { return _moveForwardVector; }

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
    void ApplyToUnits(const std::function<void(Hero&)>& action) const;
    void AnimateMove(float deltaX) const;
    // Kills the last default unit, if there is one.
    void RemoveLastUnit();
    Hero* GetHeroByName(HeroName name) const;
    std::vector<Vec3> GetPointsPositions(int count) const { return SquadPoints.GetPositions(count); }
    void SetInitialBattlePower(float battlePower);
    // Moves the squad onto the drag offset, so that its units keep their places in the world.
    void ResetCenter();
    // Lets every unit go from the squad's object.
    void Free();
    void SetPickerZone(EnemiesPickerZone& zone);
    // Brings a unit into the look and work of the current state.
    void ApplyCurrentState(Hero& hero);
    void Tick();
    void FixedTick();
    // Recomputes bounds, then clamps and steps the squad once.
    void RefreshBounds();

    Hero& Item(int index) const { return *Heroes.at(index); }
    SquadPoint* FreePoint() { return SquadPoints.GetFreePoint(true); }
    bool IsFull() const { return SquadPoints.IsFull(); }
    bool IsAlive() const { return !Heroes.empty(); }
    Vec3 Center() const { return Owner().Position() + Bounds.LocalCenter; }
    Object& Transform() const { return Owner(); }
    const WeaponConfig* DefaultWeapon() const { return _defaultWeapon; }

    float MoveSpeed = SquadMovement::ForwardSpeed;
    float ReturnMoveSpeed = 11;
    Event<> Lost;
    std::vector<Ref<Hero>> Heroes;
    std::vector<Ref<Hero>> DeadHeroes;
    // The rewarded companions, whom the enemies go for first.
    std::vector<DamageableRef> AdditionalHeroes;
    Ref<Object> UnitsContainer;
    std::unique_ptr<SquadStateMachine> StateMachine;
    greenhold::battle::SquadPoints SquadPoints;
    SquadBounds Bounds;
    std::unique_ptr<SquadMovement> Movement;
    SquadPowerInfo PowerInfo;
    std::unique_ptr<greenhold::battle::ShootingAudioHandler> ShootingAudioHandler;
    Ref<EnemiesPickerZone> PickerZone;

private:
    void OnCreate() override;
    void OnEnable() override;
    void CalculateBattlePower();
    void RefreshVoices();

    const WeaponConfig* _defaultWeapon = nullptr;
    BaseStats _baseStatsModifier;
    AttackStats _attackStatsModifier;
    HeroesEvents* _events = nullptr;
    SquadRunDirectionState* _direction = nullptr;
    Scope _reshuffleTimer{this};

    DESCRIBE(HeroesSquad, (Component), MoveSpeed, ReturnMoveSpeed);
};

} // namespace greenhold::battle
