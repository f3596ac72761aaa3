#pragma once

#include <unordered_set>

#include "engine/di/Lifecycle.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Template.h"

namespace greenhold {
class AudioFeedbacks;
class BattleLevelsProgression;
class Feedbacks;
} // namespace greenhold

namespace greenhold::battle {

class AssetsCollection;
class DamageableObstacle;
class FieldInfo;
class HealthTracker;
class HeroesFactory;
class ISquadMember;

// Spikes on the road: each squad member that touches them is hurt once, by a share of its own maximum health.
class Trap : public Component, public ContactListener {
private:
    void OnTriggerEnter(Collider& other) override;

    // Of the member's own maximum health.
    float _damagePercent = 0.25f;
    std::unordered_set<Ref<ISquadMember>> _damaged;

    DESCRIBE(Trap, (Component), _damagePercent);
};

// Lays the level's traps under "Traps". A service of the battle scene.
class TrapsFactory : public Service {
public:
    TrapsFactory(const AssetsCollection& assets, FieldInfo* field, BattleLevelsProgression& levels);

    Trap& Create(Vec3 position);

private:
    const AssetsCollection& _assetsCollection;
    BattleLevelsProgression& _levels;
    Ref<Object> _container;
};

// Lays the level's fences under "Fences", as strong as the squad. A service of the battle scene.
class FencesFactory : public Service, public IInitializable {
public:
    FencesFactory(HealthTracker* healthTracker, HeroesFactory& heroesFactory, Feedbacks* feedbacks,
                  AudioFeedbacks* audioFeedbacks);

    void Initialize() override;
    DamageableObstacle& Create(const TemplateOf<DamageableObstacle>& source, Vec3 position);
    float GetHealth() const;
    // A hero running into the fence breaks it: true when one did.
    bool TryDealDamageToSquad(Collider& collider) const;

private:
    HealthTracker* _healthTracker;
    HeroesFactory& _heroesFactory;
    Feedbacks* _feedbacks;
    AudioFeedbacks* _audioFeedbacks;
    Ref<Object> _container;
};

} // namespace greenhold::battle
