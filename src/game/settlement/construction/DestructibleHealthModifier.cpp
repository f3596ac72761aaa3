/*
 * Adds a modificator to the building's health percentage while the component is enabled, and has
 * it recalculated when one of the configured triggers fires. Enabling starts a task that waits for
 * the building's Destructible; disabling takes the modificator off again.
 */
#include "engine/async/Waits.h"
#include "game/core/triggers/GameObserversUpdater.h"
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
    void Inject(GameObserversUpdater& triggers) { _triggers = &triggers; }
    void CheckContent() const override { Building(); }

private:
    void OnEnable() override { Apply(WhileEnabled()); }

    // The modificator is null if the component is disabled before the wait in Apply has ended.
    void OnDisable() override {
        if (_healthModificator) Building().HealthPercentModValue.TryRemoveModificator(*_healthModificator);
        _healthModificator.reset();
    }

    Task<> Apply(Scope* enabled) {
        // The building creates its Destructible in Init, which may come after this component is
        // enabled, and a recalculated percentage is applied to that object.
        co_await Until([this] { return Building().GetDestructible() != nullptr; });
        _healthModificator = std::make_unique<ValueModificator>(this, 0, [this](float) { return Factor(); });
        Building().HealthPercentModValue.AddModificator(*_healthModificator);
        // Triggers that have already fired are counted by Factor from the start, so only the
        // others need a listener. The listeners are bound to the enabled scope because they
        // dereference the modificator, which OnDisable frees.
        for (const auto& [reason, percent] : _modifiers)
            if (!_triggers->IsHappened(*reason))
                _triggers->AddListener(*reason, enabled, [this] { _healthModificator->MarkDirty(); });
    }

    // The shares add up and do not compound: 0.25 and 0.5 give 1.75.
    float Factor() const {
        float factor = 1;
        for (const auto& [reason, percent] : _modifiers)
            if (_triggers->IsHappened(*reason)) factor += percent;
        return factor;
    }

    DestructibleBuilding& Building() const { return Owner().Require<DestructibleBuilding>(); }

    std::vector<DestructibleStatsModifierInfo> _modifiers;
    std::unique_ptr<ValueModificator> _healthModificator;
    GameObserversUpdater* _triggers = nullptr;

    DESCRIBE(DestructibleHealthModifier, (Component), _modifiers);
};

REGISTER(DestructibleHealthModifier);

} // namespace
} // namespace greenhold::settlement
