#pragma once

#include "game/settlement/survivors/WorkStates.h"

namespace greenhold {
class SuppliesFactory;
}

namespace greenhold::settlement {

class CommonSupplySpotView;
class TreeSupplySpotView;
class WaterSupplySpotView;

// Walks to the order's source and loads the backpack on the hits of the work that the source calls for.
// A worker who is called away keeps the order and the load; one called in to work before he has loaded anything gives
// the order up.
class SuppliesGathering : public WalkingState {
public:
    SuppliesGathering(INavAgent& navAgent, IHarvester& harvester, Storage& backpack, GatheringAnimator& animator,
                      InGameSurvivor& survivor, SuppliesFactory& suppliesFactory, VFXFactory& vfxFactory);

    bool CanExecute() override { return _harvester.Order() && !_harvester.Order()->IsLoadingFinished; }
    void Execute() override;
    void OnExit() override;

private:
    Task<> Gather();
    Task<> Chop(Ref<TreeSupplySpotView> tree);
    Task<> DrawWater(Ref<WaterSupplySpotView> spot);
    Task<> Mine(Ref<CommonSupplySpotView> spot);
    Task<> PickUp(Ref<Object> place);

    // At each hit, takes as many units as the time since this call is worth.
    void GatherOnHits(const Playing& animation, std::function<Vec3()> itemStart);
    void TakeUnit(Vec3 itemStart);
    bool IsGatheringFinished() const;
    PolledWait GatheringFinished() const;
    PolledWait ItemsLanded() const;

    IHarvester& _harvester;
    Storage& _backpack;
    GatheringAnimator& _animator;
    InGameSurvivor& _survivor;
    SuppliesFactory& _suppliesFactory;
    VFXFactory& _vfxFactory;
    // The order that the state was entered for; the harvester may since have been given another.
    std::shared_ptr<DeliveryOrder> _order;
    Ref<WaterSupplySpotView> _waterView;
};

// Walks the load to the order's destination and empties the backpack there.
class SuppliesDelivering : public WalkingState {
public:
    SuppliesDelivering(INavAgent& navAgent, IHarvester& harvester, Storage& backpack)
        : WalkingState(navAgent), _harvester(harvester), _backpack(backpack) {}

    bool CanExecute() override;
    void Execute() override {
        StartCoroutineInState([this] { return Deliver(_harvester.Order()); });
    }

private:
    Task<> Deliver(std::shared_ptr<DeliveryOrder> order);

    IHarvester& _harvester;
    Storage& _backpack;
};

} // namespace greenhold::settlement
