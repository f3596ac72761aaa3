#pragma once

#include <vector>

#include "engine/scene/Object.h"
#include "game/battle/BattleTypes.h"
#include "game/battle/combat/Damage.h"
#include "game/battle/combat/Health.h"
#include "game/campaign/heroes/HeroName.h"

namespace greenhold::battle {

// One hero of the squad, as its enemies see it.
class Hero : public Component, public IDamageable {
public:
    ShootingPriority GetShootingPriority() const override { return ShootingPriority::Medium; }
    Object& Transform() const override { return Owner(); }
    bool IsAlive() const override { return _health && _health->Value() > 0; }
    bool IgnoreBackward() const override { return false; }
    float HealthValue() const override { return _health ? _health->Value() : 0; }
    void TakeDamage(const DamagedInfo& info) override {
        if (IsAlive()) _health->TakeDamage(info.Damage);
    }
    battle::Health& GetHealth() { return _health ? *_health : *(_health = &Owner().GetOrAdd<battle::Health>()); }

    greenhold::HeroName Name = greenhold::HeroName::Default;

private:
    void OnCreate() override { GetHealth(); }

    battle::Health* _health = nullptr;

    DESCRIBE(Hero, (Component), Name);
};

// The squad's states, as its firing zone asks for them.
class SquadStateMachine {
public:
    void StartShootingStanding() { IsShootingStanding = true; }

    bool IsShootingStanding = false;
};

// The player's squad: its heroes and companions in formation.
class HeroesSquad : public Component {
public:
    const std::vector<Hero*>& Heroes() const { return _heroes; }
    // The rewarded companions.
    const std::vector<IDamageable*>& AdditionalHeroes() const { return _additionalHeroes; }
    bool IsAlive() const {
        for (const Hero* hero : _heroes)
            if (hero->IsAlive()) return true;
        return false;
    }
    Vec3 Center() const { return Owner().Position(); }
    Object& UnitsContainer() const { return Owner(); }
    battle::SquadStateMachine& StateMachine() { return _stateMachine; }
    void MoveToTarget(Vec3 place) { Owner().SetPosition(place); }

    void Add(Hero& hero) { _heroes.push_back(&hero); }
    void AddAdditional(IDamageable& companion) { _additionalHeroes.push_back(&companion); }

private:
    std::vector<Hero*> _heroes;
    std::vector<IDamageable*> _additionalHeroes;
    battle::SquadStateMachine _stateMachine;

    DESCRIBE(HeroesSquad, (Component));
};

} // namespace greenhold::battle
