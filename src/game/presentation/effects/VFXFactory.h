#pragma once

#include <map>
#include <unordered_set>

#include "engine/async/Task.h"
#include "engine/base/CallbackPool.h"
#include "engine/base/OrderedMap.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Template.h"

namespace greenhold {

enum class VFXType {
    Undefined = 0,
    TreeLeafs = 1,
    WoodChopping = 2,
    RocksHit = 3,
    ConstructionSiteWork = 4,
    BulletHit = 5,
    ZombieDeath = 6,
    ZombieHit = 7,
    Tap_Grass = 8,
    Tap_Sand = 9,
    ChangeMask = 10,
    TouchWater = 11,
    Help = 12,
    Puf = 13,
    WorkerDie = 14,
};
DESCRIBE_ENUM(VFXType, Undefined, TreeLeafs, WoodChopping, RocksHit, ConstructionSiteWork, BulletHit, ZombieDeath,
              ZombieHit, Tap_Grass, Tap_Sand, ChangeMask, TouchWater, Help, Puf, WorkerDie)

struct VFXTable : Asset {
    // Throws for a type that is not in the table.
    TemplateOf<ParticleSystem> Get(VFXType type) const;
    // Empty for such a type.
    TemplateOf<ParticleSystem> TryGetValue(VFXType type) const;

    OrderedMap<VFXType, TemplateOf<ParticleSystem>> Table;

    DESCRIBE(VFXTable, (Asset), Table);
};

struct SpawnEffectInfo {
    VFXType Type = VFXType::Undefined;
    Vec3 Offset{0};
    Vec3 Scale{1};

    DESCRIBE(SpawnEffectInfo, (), Type, Offset, Scale);
};

// Plays the settlement's short effects from one pool per type. Owned by the settlement's context.
// With `autoReturn` an effect goes back to its pool when it has played out; one that loops needs `Release`.
class VFXFactory : public Service {
public:
    explicit VFXFactory(const VFXTable& table);

    // The template's own position is added. Null when the type's entry is empty.
    Ref<ParticleSystem> Create(VFXType type, Vec3 position, Quat rotation, bool autoReturn);
    // Does nothing for a type that the table lacks.
    void Create(const SpawnEffectInfo& info, Vec3 position, bool autoReturn);
    void Release(VFXType type, Ref<ParticleSystem> instance);

private:
    using Effect = Ref<ParticleSystem>;

    CallbackPool<Effect>& PoolOf(VFXType type);
    void Play(VFXType type, Effect effect, bool autoReturn);
    Task<> ReturnWhenStopped(VFXType type, Effect effect);

    const VFXTable& _table;
    Ref<Object> _container;
    std::map<VFXType, CallbackPool<Effect>> _pools;
    std::unordered_set<Effect> _releasedParticles;
};

} // namespace greenhold
