#pragma once

namespace greenhold::battle {

// What one squad unit did in a run. Owned by its unit.
class HeroGameplayStatistic {
public:
    void AddDealtDamage(float damage) { DamageDealt += damage; }
    void AddReceivedDamage(float damage) { DamageReceived += damage; }
    void AddHealthHealed(float health) { HealthHealed += health; }

    float DamageDealt = 0;
    float DamageReceived = 0;
    float HealthHealed = 0;
};

} // namespace greenhold::battle
