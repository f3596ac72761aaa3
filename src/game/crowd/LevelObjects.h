#pragma once

#include "engine/base/Event.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "game/crowd/CrowdRules.h"

namespace greenhold {
class ParticleSystem;
class Text;
} // namespace greenhold

namespace greenhold::battle {
class GatesEvents;
}

namespace greenhold::crowd {

class Crowd;
class CrowdUnit;
class CrowdUnitsEvents;

// The sign over one side of a gate pair: a look for a gain, one for a loss, and the label.
class CrowdMultiplier : public Component {
public:
    // Shows the look of the type and writes its label.
    void UpdateState(MultiplierType type, int value);
    // Hides the sign and both looks: the side that was taken.
    void Disable();
    const std::string& Description() const { return _description; }

private:
    Ref<Object> _positive;
    Ref<Object> _negative;
    Ref<ParticleSystem> _positiveEffect;
    Ref<ParticleSystem> _negativeEffect;
    Ref<Text> _descriptionText;
    std::string _description;

    DESCRIBE(CrowdMultiplier, (Component), _positive, _negative, _positiveEffect, _negativeEffect, _descriptionText);
};

struct CrowdGatesSetting {
    MultiplierType Type = MultiplierType::None;
    int Value = 0;
    Ref<CrowdMultiplier> Multiplier;

    DESCRIBE(CrowdGatesSetting, (), Type, Value, Multiplier);
};

// A pair of gates across the lane; the first crowd through takes the side its centre is on, once.
class CrowdGates : public Component, public ContactListener {
public:
    void Inject(battle::GatesEvents* events) { _events = events; }

    // With the chosen side's label.
    Event<const std::string&> Used;
    bool IsActive() const { return _isActive; }
    // Applies the side for a crowd whose centre is at x.
    void Apply(Crowd& crowd);

private:
    void OnCreate() override;
    void OnTriggerEnter(Collider& other) override;
    const CrowdGatesSetting& SideFor(float centreX) const;

    battle::GatesEvents* _events = nullptr;
    CrowdGatesSetting _left;
    CrowdGatesSetting _right;
    bool _isActive = true;

    DESCRIBE(CrowdGates, (Component), _left, _right);
};

// Something on the lane that costs the crowd a unit at each touch, until the crowd is small enough to be spared.
class CrowdObstacle : public Component, public ContactListener {
private:
    void OnTriggerEnter(Collider& other) override;

    Ref<Crowd> _nextEnemies;
    Ref<Crowd> _heroes;
    int _minSurviveHeroes = 5;
    bool _isActive = true;

    DESCRIBE(CrowdObstacle, (Component), _nextEnemies, _heroes, _minSurviveHeroes);
};

// Sweeps its moving part across the lane and turns its blades.
class MovingObstacle : public Component {
private:
    void OnUpdate() override;

    float _moveDuration = 1;
    float _rotationSpeed = 0;
    Vec2 _moveBounds{-3, 3};
    Ref<Object> _moveContainer;
    std::vector<Ref<Object>> _rotatingObjects;
    float _time = 0;

    DESCRIBE(MovingObstacle, (Component), _moveDuration, _rotationSpeed, _moveBounds, _moveContainer, _rotatingObjects);
};

// Only turns its blades.
class StaticObstacle : public Component {
private:
    void OnUpdate() override;

    float _rotationSpeed = 0;
    std::vector<Ref<Object>> _rotatingObjects;

    DESCRIBE(StaticObstacle, (Component), _rotationSpeed, _rotatingObjects);
};

// Turns each object about its own z axis, the odd ones the other way.
void TurnBlades(const std::vector<Ref<Object>>& objects, float degrees);

// A hero waiting on the lane, who joins the first crowd that reaches the zone.
class HeroPicker : public Component, public ContactListener {
public:
    void Inject(CrowdUnitsEvents& events) { _events = &events; }

private:
    void OnStart() override;
    void OnTriggerEnter(Collider& other) override;

    CrowdUnitsEvents* _events = nullptr;
    Ref<CrowdUnit> _hero;
    Ref<Object> _zone;
    bool _isActive = true;

    DESCRIBE(HeroPicker, (Component), _hero, _zone);
};

// Lets the crowd that runs through open fire.
class ShootingTrigger : public Component, public ContactListener {
private:
    void OnEnable() override { _isActive = true; }
    void OnTriggerEnter(Collider& other) override;

    bool _isActive = true;

    DESCRIBE(ShootingTrigger, (Component));
};

// The end of a level without a final fight: tells once when a living unit reaches it.
class FinishTrigger : public Component, public ContactListener {
public:
    Event<> Entered;

private:
    void OnEnable() override { _isActive = true; }
    void OnTriggerEnter(Collider& other) override;

    bool _isActive = true;

    DESCRIBE(FinishTrigger, (Component));
};

// Where the final fight begins: tells once when a crowd reaches it.
class CrowdFinalFightTrigger : public Component, public ContactListener {
public:
    Event<> Entered;

private:
    void OnEnable() override { _isActive = true; }
    void OnTriggerEnter(Collider& other) override;

    bool _isActive = true;

    DESCRIBE(CrowdFinalFightTrigger, (Component));
};

} // namespace greenhold::crowd
