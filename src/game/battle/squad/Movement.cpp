/*
 * Small movers for the battle's road. The drag handler turns the first finger's travel into an
 * offset that lasts one step, so its caller ticks it and then reads the offset. The straight mover
 * keeps a ready vector, rebuilt whenever its speed changes, and applies it per frame while active.
 * The sideways mover eases towards a stored target and carries its velocity from call to call.
 */
#include "game/battle/squad/Movement.h"

#include "engine/base/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/battle/squad/HeroesSquad.h"

namespace greenhold::battle {

REGISTER(InputHandler);
REGISTER(ForwardMovement);
REGISTER(SmoothMovement);
REGISTER(ScreenWorldSize);
REGISTER(HideOnStart);
REGISTER(ShooterMovement);
REGISTER(BattleModeSettings);

void InputHandler::Tick() {
    const auto touches = Global<Input>().StepTouches();
    if (!_isActive || touches.empty()) {
        _deltaX = 0;
        return;
    }
    const Touch& touch = touches.front();
    switch (touch.Phase) {
        case TouchPhase::Began:
            _deltaX = 0;
            _prevX = touch.Position.x;
            break;
        case TouchPhase::Moved:
            // Only the travel since the last handled touch counts: from 100 to 110 pixels at 0.65
            // gives 6.5 units.
            _deltaX = (touch.Position.x - _prevX) * _sensitivity;
            _prevX = touch.Position.x;
            break;
        // A finger taken away mid-drag, as by a pause, must not carry its last move into the steps after it.
        case TouchPhase::Ended:
        case TouchPhase::Cancelled: _deltaX = 0; break;
    }
}

// Taking the pointer's present place as the start keeps a finger that is already down on
// activation from causing a jump from an old position.
void InputHandler::Reset() {
    _deltaX = 0;
    _prevX = Global<Input>().PointerPosition().x;
}

void InputHandler::Activate() {
    Reset();
    _isActive = true;
}

ForwardMovement& ForwardMovement::SetSpeed(float speed) {
    _moveSpeed = speed;
    _moveVector = {0, 0, _moveSpeed};
    return *this;
}

// Taking the absolute value first lets the direction be set repeatedly: a speed of 4 becomes -4
// for -1 and 4 again for 1. Direction 0 stores a speed of 0, so the size is gone until a new speed
// is set.
ForwardMovement& ForwardMovement::SetDirection(int direction) {
    _direction = direction;
    return SetSpeed(std::abs(_moveSpeed) * static_cast<float>(direction));
}

void ForwardMovement::UpdateSpeed(float additionalSpeed, int direction) {
    _direction = direction;
    SetSpeed((_moveSpeed + additionalSpeed) * static_cast<float>(direction));
}

ForwardMovement& ForwardMovement::MultiplySpeed(float multiplier) {
    return SetSpeed(_moveSpeed * multiplier);
}

void ForwardMovement::OnUpdate() {
    if (_isActive) Owner().Translate(_moveVector * Time::Delta());
}

int LevelDirectionUtility::GetSquadDirection(SquadRunDirection direction) {
    switch (direction) {
        case SquadRunDirection::Forward: return 1;
        case SquadRunDirection::Backward: return -1;
        default: return 0;
    }
}

int LevelDirectionUtility::GetBarrelDirection(SquadRunDirection direction) {
    return direction == SquadRunDirection::Forward ? 0 : -1;
}

void SmoothMovement::Move(Object& transform, float delta, const SquadBounds& bounds) {
    // The clamp applies to the stored target, so dragging beyond the edge builds up nothing and a
    // drag back takes effect at once.
    _targetPositionX = bounds.Clamp(_targetPositionX + delta);
    Vec3 position = transform.Position();
    position.x = SmoothDamp(position.x, _targetPositionX, _currentVelocityX, _smoothTime, Time::Delta());
    transform.SetPosition(position);
}

void ScreenWorldSize::OnStart() {
    const Camera* camera = Camera::Main();
    if (!camera || _transform.size() < 2 || !_transform[1]) return;
    const float depth = camera->Owner().Position().y;
    _transform[1]->SetPosition(camera->ViewportToWorldPoint({0.5f, 1, depth}));
}

} // namespace greenhold::battle
