#pragma once

#include "engine/assets/Asset.h"
#include "engine/scene/Object.h"
#include "game/battle/BattleTypes.h"

namespace greenhold::battle {

class SquadBounds;

// Turns a sideways drag of the first finger into a sideways offset for each physics step of whoever ticks it: the
// squad's road run. Lives on an object of the battle scene.
class InputHandler : public Component {
public:
    // Once per physics step of the caller.
    void Tick();
    void Reset();
    void Activate();
    void Deactivate() { _isActive = false; }
    // In world units, for this step.
    float DeltaX() const { return _deltaX; }

private:
    // World units per pixel of drag.
    float _sensitivity = 0.65f;
    bool _isActive = true;
    float _prevX = 0;
    float _deltaX = 0;

    DESCRIBE(InputHandler, (Component), _sensitivity);
};

// Carries a road item (barrel, trap, gate) straight along the road at a signed speed, every frame while active.
class ForwardMovement : public Component {
public:
    ForwardMovement& SetSpeed(float speed);
    // Keeps the size of the speed and gives it the sign of the direction.
    ForwardMovement& SetDirection(int direction);
    void UpdateSpeed(float additionalSpeed, int direction);
    ForwardMovement& MultiplySpeed(float multiplier);
    void Activate() { _isActive = true; }
    void Deactivate() { _isActive = false; }

    float MoveSpeed() const { return _moveSpeed; }
    int Direction() const { return _direction; }

private:
    void OnCreate() override { SetSpeed(_moveSpeed); }
    void OnUpdate() override;

    bool _isActive = true;
    float _moveSpeed = 0;
    Vec3 _moveVector{0};
    int _direction = 0;

    DESCRIBE(ForwardMovement, (Component), _moveSpeed);
};

// How a level's run direction moves the squad (+1 on, -1 back, 0 standing while the road comes) and its barrels.
namespace LevelDirectionUtility {
int GetSquadDirection(SquadRunDirection direction);
int GetBarrelDirection(SquadRunDirection direction);
} // namespace LevelDirectionUtility

// Eases its object sideways towards a target that steps by each delta, inside the squad's bounds.
class SmoothMovement : public Component {
public:
    void Move(Object& transform, float delta, const SquadBounds& bounds);

private:
    void OnStart() override { _targetPositionX = Owner().Position().x; }

    float _smoothTime = 0.2f;
    float _targetPositionX = 0;
    float _currentVelocityX = 0;

    DESCRIBE(SmoothMovement, (Component), _smoothTime);
};

// Puts its second object where the main camera sees the top middle of the screen, as deep as the camera is high.
class ScreenWorldSize : public Component {
private:
    void OnStart() override;

    std::vector<Ref<Object>> _transform;

    DESCRIBE(ScreenWorldSize, (Component), _transform);
};

// A mover of the shooters that does nothing yet.
class ShooterMovement : public Component {
    DESCRIBE(ShooterMovement, (Component));
};

// Numbers of the battle's guns that nothing reads.
struct BattleModeSettings : Asset {
    struct WeaponSettings {
        int Damage = 0;
        float FireRate = 0;

        DESCRIBE(WeaponSettings, (), Damage, FireRate);
    };

    std::vector<WeaponSettings> Weapons;

    DESCRIBE(BattleModeSettings, (Asset), Weapons);
};

// Switches its object off whenever it is switched on: for helpers that only the editor of a scene should see.
class HideOnStart : public Component {
private:
    void OnEnable() override { Owner().SetActive(false); }

    DESCRIBE(HideOnStart, (Component));
};

} // namespace greenhold::battle
