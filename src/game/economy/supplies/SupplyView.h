#pragma once

#include <map>

#include "engine/base/CallbackPool.h"
#include "engine/scene/Component.h"
#include "game/economy/supplies/SupplyType.h"

namespace greenhold {

class SuppliesFactory;
class SuppliesSettings;

// The world item of one unit: carried, flying or laid in a storage's view.
class SupplyView : public Component {
public:
    // Back to its pool, or destroyed if it came from none.
    void Utilize();

    SupplyType Type = SupplyType::Undefined;
    Vec3 Size{1};

private:
    friend class SuppliesFactory;

    Ref<SuppliesFactory> _factory;

    DESCRIBE(SupplyView, (Component), Type, Size);
};

// Hands out items from one pool for each supply. Owned by the scene's context.
class SuppliesFactory : public Service {
public:
    explicit SuppliesFactory(const SuppliesSettings& settings) : _settings(settings) {}

    SupplyView& Create(SupplyType type);

private:
    friend class SupplyView;

    CallbackPool<Ref<SupplyView>>& GetPool(SupplyType type);

    const SuppliesSettings& _settings;
    std::map<SupplyType, CallbackPool<Ref<SupplyView>>> _pools;
};

} // namespace greenhold
