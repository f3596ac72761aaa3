#pragma once

#include <vector>

#include "engine/base/Scope.h"
#include "game/battle/combat/Damage.h"

namespace greenhold::battle {

// Keeps a health bar over every unit that has one. Owned by the battle scene's context.
class HealthTracker : public Service {
public:
    virtual ~HealthTracker() = default;
    virtual void Add(IDamageable& target) { _tracked.emplace_back(target); }
    virtual void CreateBossHealthBar(IDamageable& boss) { _tracked.emplace_back(boss); }
    virtual void Remove(IDamageable& target) { std::erase(_tracked, DamageableRef(target)); }
    bool Tracks(const IDamageable& target) const {
        for (const auto& each : _tracked)
            if (each == &target) return true;
        return false;
    }

private:
    std::vector<DamageableRef> _tracked;
};

} // namespace greenhold::battle
