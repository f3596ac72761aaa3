#pragma once

#include "engine/assets/Asset.h"
#include "engine/async/Task.h"
#include "engine/base/Curve.h"

namespace greenhold {

class Object;
class SupplyView;

struct SuppliesTransitorSettings : Asset {
    float MaxTime = 0.8f;
    // From the share of the time to the share of the way.
    Curve TimeCurve{{0, 0}, {1, 1}};

    DESCRIBE(SuppliesTransitorSettings, (Asset), MaxTime, TimeCurve);
};

// Tosses items along an arc into their containers. Owned by the scene's context.
class SuppliesTransitor : public Service {
public:
    explicit SuppliesTransitor(const SuppliesTransitorSettings& settings) : _settings(settings) {}

    // Follows a container that moves. A flight cancelled through `flight` leaves the item where it is.
    Task<> Transit(Ref<SupplyView> item, Ref<Object> container, Scope* flight = nullptr);
    static void MoveImmediately(Ref<SupplyView> item, Ref<Object> destination);

private:
    const SuppliesTransitorSettings& _settings;
};

} // namespace greenhold
