/*
 * Adds one modificator to the building's health percentage while the component is enabled. Its
 * value is worked out from the triggers on demand, so a trigger that fires only marks it dirty.
 */
#include "engine/async/Waits.h"
#include "game/core/triggers/GameObserver.h"
#include "game/settlement/construction/DestructibleBuildings.h"

namespace greenhold::settlement {
namespace {

struct DestructibleStatsModifierInfo {
    GameObserver* Reason = nullptr;
    // 0.25 adds a quarter.
    float PercentValue = 0;

    void Validate() const {
        if (!Reason) throw Error("'reason' is missing");
    }
    DESCRIBE(DestructibleStatsModifierInfo, (), Reason, PercentValue);
};

// Raises the health of the destructible building on its object by a share for each of its triggers that has fired.
class DestructibleHealthModifier : public Component {
public:
    void CheckContent() const override { Building(); }

private:
    void OnEnable() override { Apply(WhileEnabled()); }

    void OnDisable() override {
        // There is none yet if the component is disabled before the building has its destructible.
        if (_healthModificator) Building().HealthPercentModValue.TryRemoveModificator(*_healthModificator);
        _healthModificator.reset();
    }

    Task<> Apply(Scope* enabled) {
        co_await Until([this] { return Building().GetDestructible() != nullptr; });
        _healthModificator = std::make_unique<ValueModificator>(this, 0, [this](float) { return Factor(); });
        Building().HealthPercentModValue.AddModificator(*_healthModificator);
        // Triggers that have fired are already in Factor and need no listener. The others listen
        // on the enabled scope, because OnDisable drops the modificator that the callback uses.
        for (const auto& [reason, percent] : _modifiers)
            if (!reason->Happened()) reason->AddListener(enabled, [this] { _healthModificator->MarkDirty(); });
    }

    // Shares add up and do not multiply: with 0.25 and 0.5 fired the factor is 1.75, and with none
    // it is 1.
    float Factor() const {
        float factor = 1;
        for (const auto& [reason, percent] : _modifiers)
            if (reason->Happened()) factor += percent;
        return factor;
    }

    DestructibleBuilding& Building() const { return Owner().Require<DestructibleBuilding>(); }

    std::vector<DestructibleStatsModifierInfo> _modifiers;
    std::unique_ptr<ValueModificator> _healthModificator;

    DESCRIBE(DestructibleHealthModifier, (Component), _modifiers);
};

REGISTER(DestructibleHealthModifier);

} // namespace
} // namespace greenhold::settlement
