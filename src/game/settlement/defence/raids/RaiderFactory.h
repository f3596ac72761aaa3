#pragma once

#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "game/settlement/defence/raids/SimpleRaider.h"

namespace greenhold {
class InWorldIndicatorsFactory;
class Instantiator;
class VFXFactory;
} // namespace greenhold

namespace greenhold::settlement {

class DamageVisualizer;
class HealthBars;
class RaiderBoss;
struct RaidBossData;

// How many raiders of each type a raid's power buys, in the order they were bought.
using RaidComposition = std::vector<std::pair<const RaiderData*, int>>;

namespace RaidersTypesDistributor {
// The dearest type first takes all that the power affords, the rest goes to cheaper ones; what is left below the
// cheapest price is not spent.
RaidComposition GetRaidersCount(const std::vector<RaiderData*>& raiders, int raidPower);
} // namespace RaidersTypesDistributor

// Builds raiders from the common body and their type's look, and registers them as enemies. Owned by the
// settlement's context.
class RaiderFactory : public Service {
public:
    RaiderFactory(const RaidsSettings& settings, Instantiator& instantiator, Enemies& enemies, HealthBars& healthBars,
                  DamageVisualizer& damageNumbers, VFXFactory& effects, InWorldIndicatorsFactory& indicators)
        : _settings(settings),
          _instantiator(instantiator),
          _enemies(enemies),
          _healthBars(healthBars),
          _damageNumbers(damageNumbers),
          _effects(effects),
          _indicators(indicators) {}

    // At the scene's root.
    Task<Ref<SimpleRaider>> CreateSimpleRaider(const RaiderData* data, Vec3 position, Quat rotation);
    // At the start of the way, facing along it, walking.
    Task<Ref<RaiderBoss>> CreateBossRaider(const RaidBossData* data, const TDWay* way);

private:
    const RaidsSettings& _settings;
    Instantiator& _instantiator;
    Enemies& _enemies;
    HealthBars& _healthBars;
    DamageVisualizer& _damageNumbers;
    VFXFactory& _effects;
    InWorldIndicatorsFactory& _indicators;
};

} // namespace greenhold::settlement
