#pragma once

#include "engine/async/Task.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"

namespace greenhold::crowd {

class Crowd;
class CrowdGates;

// Fills the enemy crowd below it: at once, or when the player's crowd passes a given gate pair, with four fifths of
// the player's count then.
class CrowdEnemiesSpawnConfigurator : public Component {
public:
    void Inject(Crowd& heroes) { _heroes = &heroes; }

private:
    void OnStart() override;
    void Spawn();
    Task<> AddOneAFrame(int count);

    Crowd* _heroes = nullptr;
    Ref<Crowd> _crowd;
    bool _initialSpawn = true;
    int _defaultCount = 10;
    Ref<CrowdGates> _lateSpawnGates;

    DESCRIBE(CrowdEnemiesSpawnConfigurator, (Component), _crowd, _initialSpawn, _defaultCount, _lateSpawnGates);
};

// The zone in front of an enemy crowd: the player's crowd that reaches it fights until one side is gone.
class CrowdFightController : public Component, public ContactListener {
public:
    static constexpr float ZoneShrinkSeconds = 0.7f;

    // Starts the fight of these two crowds; one already empty ends it at once.
    void StartFight(Crowd& heroes);

private:
    void OnTriggerEnter(Collider& other) override;
    void HandleUnitsCountChanged(Crowd& crowd);
    void Finish(bool heroesWon);

    Ref<Crowd> _enemies;
    Ref<Object> _zone;
    Ref<Crowd> _heroes;
    bool _isActive = true;
    Scope _fight{this};

    DESCRIBE(CrowdFightController, (Component), _enemies, _zone);
};

} // namespace greenhold::crowd
