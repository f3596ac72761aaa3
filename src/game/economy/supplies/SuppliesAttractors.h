#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/particles/ParticleImage.h"
#include "engine/scene/Template.h"
#include "game/economy/supplies/Storage.h"

namespace greenhold {

class Storages;
class SuppliesAttractorFactory;

// One swarm of supplies on its way to a counter. Whoever started it owns it, and drops it once it is completed.
class SuppliesAttractor {
public:
    explicit SuppliesAttractor(ParticleImage& particleImage) : _particleImage(particleImage) {}
    SuppliesAttractor(const SuppliesAttractor&) = delete;
    SuppliesAttractor& operator=(const SuppliesAttractor&) = delete;
    ~SuppliesAttractor() { Dispose(); }

    bool IsCompleted() const { return !_particleImage || !_particleImage->IsPlaying(); }
    // Removes the swarm; its callback is not called again.
    void Dispose();

private:
    Ref<ParticleImage> _particleImage;
};

// Told how many particles have arrived so far. May be empty.
using AttractorCallback = std::function<void(int)>;

// Decides how a swarm leaves its source.
class IAttractorFactoryStrategy {
public:
    virtual ~IAttractorFactoryStrategy() = default;
    // With `uiSpace`, the position is that of an object of the main canvas. Null for a supply without an effect.
    virtual std::unique_ptr<SuppliesAttractor> Create(SupplyType type, int amount, Vec3 position, bool uiSpace,
                                                      Object& target, AttractorCallback finished) = 0;
};

// Plays the supply's effect as it is, and reports every arrival, up to one more than the amount.
class DefaultAttractorFactory : public IAttractorFactoryStrategy {
public:
    explicit DefaultAttractorFactory(SuppliesAttractorFactory& factory) : _factory(factory) {}

    std::unique_ptr<SuppliesAttractor> Create(SupplyType type, int amount, Vec3 position, bool uiSpace, Object& target,
                                              AttractorCallback finished) override;
    Vec3 GetPosition(Vec3 position, bool uiSpace) const;

private:
    SuppliesAttractorFactory& _factory;
};

// Throws the supplies up from a place on the canvas like a fountain, and reports once, when the last has arrived.
class BurstWithDirectionAttractorFactory : public IAttractorFactoryStrategy {
public:
    explicit BurstWithDirectionAttractorFactory(SuppliesAttractorFactory& factory, Quat rotation = NoRotation)
        : _factory(factory), _rotation(rotation) {}

    std::unique_ptr<SuppliesAttractor> Create(SupplyType type, int amount, Vec3 position, bool uiSpace, Object& target,
                                              AttractorCallback finished) override;

private:
    SuppliesAttractorFactory& _factory;
    Quat _rotation;
};

// The layer of the main canvas on which supplies fly to their counters.
class SuppliesAttractorFactory : public Component {
public:
    // An emitter that is not playing yet; null, with a warning, for a supply without one.
    ParticleImage* Create(SupplyType type, int amount);
    [[nodiscard]] std::unique_ptr<SuppliesAttractor> PlayFromSource(const ISuppliesAddSource& source, Object& target,
                                                                    int amount, SupplyType type,
                                                                    AttractorCallback finished = {});
    // The pixel at which the main camera sees a point.
    static Vec3 GetCanvasPosition(Vec3 worldPosition);

private:
    OrderedMap<SupplyType, TemplateOf<ParticleImage>> _attractors;
    DefaultAttractorFactory _defaultAttractor{*this};

    DESCRIBE(SuppliesAttractorFactory, (Component), _attractors);
};

// Sends caps flying to a container whenever a giver adds to the storage that it watches.
class SupplyCollectorHandler : public Component {
public:
    void Inject(SuppliesAttractorFactory& suppliesAttractorFactory, Storages& storages);
    void Validate() const;

private:
    void OnUpdate() override;
    void OnDisable() override { _transactions.clear(); }
    void OnStorageAdded(Storage* storage);
    void OnCapsAddedToStorage(Storage& storage, AddToStorageArgs args);

    Ref<Object> _supplyContainer;
    SupplyType _supplyType = SupplyType::Caps;
    SuppliesAttractorFactory* _suppliesAttractorFactory = nullptr;
    std::vector<std::unique_ptr<SuppliesAttractor>> _transactions;

    DESCRIBE(SupplyCollectorHandler, (Component), _supplyContainer, _supplyType);
};

} // namespace greenhold
