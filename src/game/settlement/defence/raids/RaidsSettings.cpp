/*
 * Checks the data that raids are built from, throwing at the first rule that is broken, and tells
 * whether a way suits a wave. The raid code leans on these rules: it reads types and their enemy
 * data without testing them for null.
 */
#include "game/settlement/defence/raids/RaidsSettings.h"

#include <algorithm>

#include "engine/base/Error.h"
#include "game/core/time/TimelineUI.h"
#include "game/core/triggers/GameObserver.h"
#include "game/settlement/defence/boss/RaiderBoss.h"
#include "game/settlement/defence/raids/SimpleRaider.h"

namespace greenhold::settlement {

REGISTER(RaiderData);
REGISTER(WaveData);
REGISTER(RaidsSettings);
REGISTER(TDWay);

void RaiderData::Validate() const {
    if (Skin.Path.empty() || !CommonEnemy) throw Error("skin and commonEnemy are needed");
    // The distributor buys no raider whose price is 0 or less, so such a type would never come.
    if (Price <= 0) throw Error("price must be above 0");
    if (MoveSpeed < 0 || SpawnDelayRadius < 0) throw Error("moveSpeed and spawnDelayRadius must be 0 or more");
}

void WaveData::Validate() const {
    if (Types.empty() || std::ranges::find(Types, nullptr) != Types.end()) throw Error("a wave needs its types");
    if (!OccasionData) throw Error("occasionData is needed");
}

void StartRaidData::Validate() const {
    if (!Trigger) throw Error("a trigger is needed");
    if (DelaySeconds < 0) throw Error("delaySeconds must be 0 or more");
}

void RaidsSettings::Validate() const {
    if (Waves.size() != 3 || std::ranges::find(Waves, nullptr) != Waves.end())
        throw Error("three waves are needed: zombies, insects, raiders");
    if (!EnemyPrefab || !EnemyBossPrefab) throw Error("enemyPrefab and enemyBossPrefab are needed");
    // An index counts into `Waves`, whose size was checked above, so 0 to 2 are valid.
    for (const StartRaidData& start : StartRaidTriggers)
        if (start.RaidIndex < 0 || start.RaidIndex >= static_cast<int>(Waves.size()))
            throw Error("raidIndex {} names no wave", start.RaidIndex);
}

bool TDWay::Fits(const WaveData& wave) const {
    // One type in common is enough, compared by address. A way with no `FitTypes` fits no wave.
    return std::ranges::any_of(
        FitTypes, [&](const RaiderData* type) { return std::ranges::find(wave.Types, type) != wave.Types.end(); });
}

void TDWay::CheckContent() const {
    const Spline& way = Way();
    if (way.PointCount() < 2) throw Error("a raid way needs two points or more");
    if (way.Length() <= 10) throw Error("a raid way must be longer than 10");
}

} // namespace greenhold::settlement
