/*
 * Pieces on the lane that act on a crowd as it runs through: gates, obstacles, a waiting hero and
 * triggers. The contact handlers test _isActive and then resolve the collider to a crowd or a
 * living unit through the TryPick helpers. Gates, hero and triggers clear the flag on their first
 * success, so the other units of the crowd do not set them off again. An obstacle stays active
 * through its hits and clears the flag only when the crowd is spared. The moving and static
 * obstacles have no contact logic and just animate each frame.
 */
#include "game/crowd/LevelObjects.h"

#include <cmath>

#include "engine/base/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleEvents.h"
#include "game/crowd/Crowd.h"

namespace greenhold::crowd {

void CrowdMultiplier::UpdateState(MultiplierType type, int value) {
    Owner().SetActive(type != MultiplierType::None);
    const bool gain = type == MultiplierType::Add || type == MultiplierType::Multiply;
    if (_positive) _positive->SetActive(gain);
    if (_negative) _negative->SetActive(!gain);
    if (const Ref<ParticleSystem>& effect = gain ? _positiveEffect : _negativeEffect) effect->Play();
    const int fontSize = _descriptionText ? static_cast<int>(_descriptionText->FontSize()) : 0;
    // Kept even when there is no text to show it, since the gates pass it on through Used; the
    // font size is then 0.
    _description = GateDescription(fontSize, type, value);
    if (_descriptionText) _descriptionText->SetText(_description);
}

// Leaves _description as it was, so CrowdGates::Apply can still read the label after this call.
void CrowdMultiplier::Disable() {
    if (_positive) _positive->SetActive(false);
    if (_negative) _negative->SetActive(false);
    Owner().SetActive(false);
}

void CrowdGates::OnCreate() {
    for (CrowdGatesSetting* side : {&_left, &_right})
        if (side->Multiplier) side->Multiplier->UpdateState(side->Type, side->Value);
}

// A side of type None gives way to the other. With two real sides the sign of x decides, and a
// centre at exactly 0 goes right.
const CrowdGatesSetting& CrowdGates::SideFor(float centreX) const {
    if (_left.Type == MultiplierType::None) return _right;
    if (_right.Type == MultiplierType::None) return _left;
    return centreX >= 0 ? _right : _left;
}

void CrowdGates::OnTriggerEnter(Collider& other) {
    if (!_isActive) return;
    if (!other.Owner().GetInParents<CrowdUnit>()) return;
    if (Crowd* crowd = TryPickCrowd(other)) Apply(*crowd);
}

void CrowdGates::Apply(Crowd& crowd) {
    _isActive = false;
    const CrowdGatesSetting& side = SideFor(crowd.Center().x);
    if (side.Multiplier) side.Multiplier->Disable();
    const int change = GateChange(side.Type, side.Value, crowd.TotalCount());
    // A loss is a negative change, turned round for Remove: -4 removes 4 units. A change of 0 also
    // goes this way and is reported below as Negative.
    if (change >= 1)
        crowd.Add(change, false);
    else
        crowd.Remove(-change);
    Used.Raise(side.Multiplier ? side.Multiplier->Description() : GateDescription(0, side.Type, side.Value));
    if (_events) _events->Entered.Raise(change <= 0 ? battle::GateType::Negative : battle::GateType::Positive);
}

void CrowdObstacle::OnTriggerEnter(Collider& other) {
    if (!_isActive) return;
    // The first crowd found is kept, and later contacts are judged by its count.
    if (!_heroes) _heroes = TryPickCrowd(other);
    CrowdUnit* unit = TryPickAliveUnit(other);
    if (!unit || !_heroes) return;
    // The -1 stands for having no next enemy crowd. The unit whose touch meets the rule is not
    // hurt either.
    if (ObstacleSpares(_heroes->TotalCount(), _minSurviveHeroes, _nextEnemies ? _nextEnemies->TotalCount() : -1)) {
        _isActive = false;
        return;
    }
    unit->TakeDamage(1);
}

void TurnBlades(const std::vector<Ref<Object>>& objects, float degrees) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // An empty entry still uses up its index, so the others keep their directions.
        if (!objects[i]) continue;
        const float turn = i % 2 == 0 ? degrees : -degrees;
        objects[i]->SetLocalRotation(objects[i]->LocalRotation() * AngleAxis(turn, Axis::Forward));
    }
}

void MovingObstacle::OnUpdate() {
    const float dt = Time::Delta();
    _time += dt / _moveDuration;
    // The sine is mapped to 0..1. With bounds -3 and 3, _time 0 gives a = 0.5 and x = 0, and _time
    // π/2 gives a = 1 and x = 3. A full sweep there and back takes 2π times _moveDuration seconds.
    const float a = Clamp01((std::sin(_time) + 1) / 2);
    if (_moveContainer) _moveContainer->SetLocalPosition({_moveBounds.x + a * (_moveBounds.y - _moveBounds.x), 0, 0});
    TurnBlades(_rotatingObjects, _rotationSpeed * dt);
}

void StaticObstacle::OnUpdate() {
    TurnBlades(_rotatingObjects, _rotationSpeed * Time::Delta());
}

void HeroPicker::OnStart() {
    // The hero waits where it stands, and belongs to no crowd until it is picked up.
    if (_hero) _hero->Activate();
}

void HeroPicker::OnTriggerEnter(Collider& other) {
    if (!_isActive || !_hero) return;
    Crowd* crowd = TryPickCrowd(other);
    if (!crowd) return;
    if (_events) _events->CallAdded();
    _isActive = false;
    crowd->Add(*_hero);
    if (_zone) {
        // The callback holds its own reference and tests it, as the zone may be gone by the time
        // the tween ends.
        Ref<Object> zone = _zone;
        Tween::Scale(this, zone, 0, 0.75f).OnComplete([zone] {
            if (zone) zone->SetActive(false);
        });
    }
}

void ShootingTrigger::OnTriggerEnter(Collider& other) {
    if (!_isActive) return;
    if (Crowd* crowd = TryPickCrowd(other)) {
        _isActive = false;
        crowd->CanShoot = true;
    }
}

void FinishTrigger::OnTriggerEnter(Collider& other) {
    if (!_isActive || !TryPickAliveUnit(other)) return;
    _isActive = false;
    Entered.Raise();
}

void CrowdFinalFightTrigger::OnTriggerEnter(Collider& other) {
    if (!_isActive || !TryPickCrowd(other)) return;
    _isActive = false;
    Entered.Raise();
}

REGISTER(CrowdMultiplier);
REGISTER(CrowdGates);
REGISTER(CrowdObstacle);
REGISTER(MovingObstacle);
REGISTER(StaticObstacle);
REGISTER(HeroPicker);
REGISTER(ShootingTrigger);
REGISTER(FinishTrigger);
REGISTER(CrowdFinalFightTrigger);

} // namespace greenhold::crowd
