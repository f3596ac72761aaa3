#pragma once

#include <string>
#include <vector>

#include "engine/navigation/Spline.h"
#include "engine/scene/Template.h"
#include "engine/ui/Sprite.h"
#include "game/core/time/OccasionsTimeline.h"
#include "game/core/time/TimelineUI.h"
#include "game/core/triggers/GameObserver.h"
#include "game/settlement/deliveries/Deliverer.h"

namespace greenhold::settlement {

struct SuppliesDeliverySettings : Asset {
    // "SUPPLY_TYPE" in the last two stands for the basic supply's name.
    std::string WaterFormula;
    std::string ZiveRaziFormula;
    std::string BasicSuppliesFormula;
    std::string ProcessedSuppliesFormula;
    int BoxDisappearDelay = 300;
    GameObserver* SingleWaterBoxCondition = nullptr;

    // For every kind but `Water`.
    OrderedMap<DeliveryType, TemplateOf<Deliverer>> Carriers;
    OrderedMap<DeliveryType, VisibleOccasionData*> Occasions;
    TemplateOf<DeliveryBox> WaterChest;
    TemplateOf<DeliveryBox> SuppliesChest;
    TemplateOf<DeliveryBox> ProcessedChest;
    Sprite* ChestForWater = nullptr;
    Sprite* ChestForBasic = nullptr;
    Sprite* ChestForProcessed = nullptr;
    Sprite* ChestForSpecial = nullptr;
    Template* DustVfxDrop = nullptr;

    // What flies to the extra supplies, what goes straight to its counter, and what flies to the popup's cross.
    std::vector<SupplyType> ExtraSupplyTypesFilter;
    std::vector<SupplyType> StandartSupplyTypesFilter;
    std::vector<SupplyType> SpecialSupplyTypesFilter;

    void Validate() const;

    DESCRIBE(SuppliesDeliverySettings, (Asset), WaterFormula, ZiveRaziFormula, BasicSuppliesFormula,
             ProcessedSuppliesFormula, BoxDisappearDelay, SingleWaterBoxCondition, Carriers, Occasions, WaterChest,
             SuppliesChest, ProcessedChest, ChestForWater, ChestForBasic, ChestForProcessed, ChestForSpecial,
             DustVfxDrop, ExtraSupplyTypesFilter, StandartSupplyTypesFilter, SpecialSupplyTypesFilter);
};

// The bus's road, which it drives from the last point to the first.
struct ZiveRaziBusPath : Component {
    Ref<greenhold::Spline> Spline;
    // Where along it the bus stops, 0..1.
    float Stop = 0.5f;

    DESCRIBE(ZiveRaziBusPath, (Component), Spline, Stop);
};

// Where deliveries come from, land and leave, in one scene.
struct DelivererPoints : Component {
    // A carrier's exit lies farther than this from its spawn.
    static constexpr float ShortestCrossing = 10;

    void CheckContent() const override;

    std::vector<Ref<Object>> GroundPoint;
    std::vector<Ref<Object>> DropPoints;
    std::vector<Ref<Object>> WaterPoints;
    std::vector<Ref<Object>> WaterSpawnPoints;
    Ref<Object> OfferChestEndPoint;
    Ref<ZiveRaziBusPath> BusPath;

    DESCRIBE(DelivererPoints, (Component), GroundPoint, DropPoints, WaterPoints, WaterSpawnPoints, OfferChestEndPoint,
             BusPath);
};

} // namespace greenhold::settlement
