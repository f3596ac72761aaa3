/*
 * Applies the monthly pass's bonuses to building health and pet finds. Make builds the effect
 * through the scene's container; the effect then subscribes to pass updates and runs Update once
 * in its constructor. Update takes the modifier out and puts it back if the pass is active, so
 * repeated events don't stack it and the end of the pass removes it.
 */
#include "game/settlement/offers/PassEffects.h"

#include "engine/di/Container.h"
#include "game/core/utility/ModValue.h"
#include "game/settlement/construction/DestructibleBuildings.h"
#include "game/settlement/pets/Pets.h"

namespace greenhold::settlement {

REGISTER(GateHealthMultiplicatorEffectData);
REGISTER(PetsRewardMultiplicatorEffectData);

namespace {

// One modifier in every building's health while the monthly pass runs.
class GateHealthMultiplicatorEffect : public ApplyingEffect {
public:
    GateHealthMultiplicatorEffect(const GateHealthMultiplicatorEffectData& data, DailyPassSystem& passes,
                                  DestructibleBuildings& buildings)
        : _passes(passes),
          _buildings(buildings),
          _modificator(this, 0, [multiplicator = data.Multiplicator](float) { return multiplicator; }) {
        _passes.OnPassUpdated.Subscribe(this, &GateHealthMultiplicatorEffect::Update);
        // Runs the update again once the buildings report themselves initialized, to reach those
        // that were not listed at construction.
        _buildings.Initialized.Subscribe(this, &GateHealthMultiplicatorEffect::Update);
        Update();
    }

private:
    void Update() {
        // Taken out first, so that it is in each building once.
        for (const Ref<DestructibleBuilding>& building : _buildings.Buildings())
            if (building) building->HealthPercentModValue.TryRemoveModificator(_modificator);
        // Without an active pass the removal above is the whole update, which is how the bonus
        // ends.
        if (!_passes.IsMonthlyPassActive()) return;
        for (const Ref<DestructibleBuilding>& building : _buildings.Buildings())
            if (building) building->HealthPercentModValue.AddModificator(_modificator);
    }

    DailyPassSystem& _passes;
    DestructibleBuildings& _buildings;
    ValueModificator _modificator;
};

// One modifier in the pets' finds while the monthly pass runs.
class PetsRewardMultiplicatorEffect : public ApplyingEffect {
public:
    PetsRewardMultiplicatorEffect(const PetsRewardMultiplicatorEffectData& data, DailyPassSystem& passes, Pets& pets)
        : _passes(passes),
          _pets(pets),
          _modificator(this, 0, [multiplicator = data.Multiplicator](float) { return multiplicator; }) {
        _passes.OnPassUpdated.Subscribe(this, &PetsRewardMultiplicatorEffect::Update);
        // A pass that is already active gets its modifier here, without waiting for the next pass
        // update.
        Update();
    }

private:
    void Update() {
        // Taken out first, so that it is in the value once.
        _pets.RewardPercentModValue.TryRemoveModificator(_modificator);
        if (_passes.IsMonthlyPassActive()) _pets.RewardPercentModValue.AddModificator(_modificator);
    }

    DailyPassSystem& _passes;
    Pets& _pets;
    ValueModificator _modificator;
};

} // namespace

std::unique_ptr<ApplyingEffect> GateHealthMultiplicatorEffectData::Make(Container& scene) const {
    return scene.Create<GateHealthMultiplicatorEffect>(std::cref(*this));
}

void GateHealthMultiplicatorEffectData::Validate() const {
    // Zero and negative values are refused; values between 0 and 1 are accepted.
    if (Multiplicator <= 0) throw Error("multiplicator must be above 0");
}

std::unique_ptr<ApplyingEffect> PetsRewardMultiplicatorEffectData::Make(Container& scene) const {
    return scene.Create<PetsRewardMultiplicatorEffect>(std::cref(*this));
}

void PetsRewardMultiplicatorEffectData::Validate() const {
    if (Multiplicator <= 0) throw Error("multiplicator must be above 0");
}

} // namespace greenhold::settlement
