#pragma once

#include <map>

#include "engine/base/Event.h"

namespace greenhold::battle {

// One damage shield: it takes its share of every hit until its capacity is spent.
struct ShieldInfo {
    void TakeDamage(float amount) { Health -= amount; }

    // Capacity left.
    float Health = 0;
    // The share of a hit that it absorbs, 0 to 1.
    float Armor = 0;
};

// The shields of one squad member, owned by that member from its creation. Hits pass through the strongest first.
class UnitShield {
public:
    bool IsActive() const { return !Shields.empty(); }
    // A shield of an armour already present adds its capacity to that one.
    void AddShield(ShieldInfo shield);
    // Gives the damage that reaches health; false when no shield was there to meet it.
    bool ModifyDamage(float incoming, float& reaching);
    // The present shields never break; later ones are ordinary.
    void SetImpenetrable();

    Event<> FirstShieldAdded;
    Event<> AllShieldsDestroyed;
    // By armour, weakest first.
    std::map<float, ShieldInfo> Shields;
};

} // namespace greenhold::battle
