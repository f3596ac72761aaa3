/*
 * Plays particle effects by type from pools that are filled from a table of templates. Both ways
 * of creating take an instance, place it and start it, and on request launch a task that waits
 * until it has stopped and then releases it. Pools are made on first use. A set of released
 * instances, from which each is removed when taken again, keeps one instance from entering its
 * pool twice.
 */
#include "game/presentation/effects/VFXFactory.h"

#include "engine/async/Waits.h"
#include "engine/di/Context.h"

namespace greenhold {

class SatisfyInstaller : public Installer {
public:
    // `std::cref` lets the factory's stored reference bind to the table itself, not to a copy of
    // the argument.
    void Install(Container& container) override { container.Bind<VFXFactory>(std::cref(*_table)); }
    void Validate() const {
        if (!_table) throw Error("The effects need a table");
    }

private:
    const VFXTable* _table = nullptr;

    DESCRIBE(SatisfyInstaller, (Installer), _table);
};

REGISTER(VFXTable);
REGISTER(SatisfyInstaller);

TemplateOf<ParticleSystem> VFXTable::Get(VFXType type) const {
    if (!Table.Find(type)) throw Error("'{}' has no effect {}", Path(), type);
    return TryGetValue(type);
}

TemplateOf<ParticleSystem> VFXTable::TryGetValue(VFXType type) const {
    const auto* found = Table.Find(type);
    return found ? *found : TemplateOf<ParticleSystem>();
}

VFXFactory::VFXFactory(const VFXTable& table) : _table(table), _container(Object::Create("VFX")) {}

Ref<ParticleSystem> VFXFactory::Create(VFXType type, Vec3 position, Quat rotation, bool autoReturn) {
    const TemplateOf<ParticleSystem> source = _table.Get(type);
    if (!source) return nullptr;
    const Effect effect = PoolOf(type).Take();
    // Position and scale come from the prototype, because a pooled instance still has those of its
    // last use.
    const Object& prototype = source->Prototype();
    effect->Owner().SetPosition(position + prototype.Position());
    effect->Owner().SetRotation(rotation);
    effect->Owner().SetLocalScale(prototype.LocalScale());
    Play(type, effect, autoReturn);
    return effect;
}

void VFXFactory::Create(const SpawnEffectInfo& info, Vec3 position, bool autoReturn) {
    if (!_table.TryGetValue(info.Type)) return;
    const Effect effect = PoolOf(info.Type).Take();
    Object& object = effect->Owner();
    object.SetPosition(position + object.Rotation() * info.Offset);
    object.SetRotation(NoRotation);
    object.SetLocalScale(info.Scale);
    Play(info.Type, effect, autoReturn);
}

void VFXFactory::Release(VFXType type, Ref<ParticleSystem> instance) {
    // `insert` reports false for an instance already in the set, so a second release before the
    // next take does nothing.
    if (instance && _releasedParticles.insert(instance).second) PoolOf(type).Return(instance);
}

// The reference stays valid while pools for other types are added, as `std::map` does not move its
// elements.
CallbackPool<VFXFactory::Effect>& VFXFactory::PoolOf(VFXType type) {
    if (const auto found = _pools.find(type); found != _pools.end()) return found->second;
    // The callbacks outlive this call, so `type` is captured by value; `this` must outlive the
    // pools, which it owns.
    const CallbackPool<Effect>::Callbacks callbacks{
        .Make = [this, type] { return Effect(Instantiate(_table.Get(type), _container.Get())); },
        .OnTake =
            [this](const Effect& effect) {
                effect->Owner().SetActive(true);
                // Without this, the next release of the instance would pass for a repeat and it
                // would not return to the pool.
                _releasedParticles.erase(effect);
            },
        .OnReturn = [](const Effect& effect) { effect->Owner().SetActive(false); },
    };
    return _pools.emplace(type, callbacks).first->second;
}

void VFXFactory::Play(VFXType type, Effect effect, bool autoReturn) {
    effect->Play();
    if (autoReturn) ReturnWhenStopped(type, effect);
}

Task<> VFXFactory::ReturnWhenStopped(VFXType type, Effect effect) {
    // The wait also ends when the instance is destroyed, and `Release` then ignores the null
    // reference.
    co_await While([effect] { return effect && effect->IsPlaying(); });
    Release(type, effect);
}

} // namespace greenhold
