/*
 * Works out what an estate costs now from its catalogue price. Buildings and tools each have a
 * price share that starts at 1, and one workbench discount modifies both. The discount reads the
 * workbench's level when it is computed, so it has to be marked dirty on each upgrade of that
 * group. Settings are only checked here for the references that construction relies on.
 */
#include "game/settlement/construction/ConstructionSettings.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/VectorShapes.h"
#include "game/core/triggers/GameObserver.h"
#include "game/economy/estates/LevelEstates.h"

namespace greenhold::settlement {
namespace {

constexpr float DiscountPerWorkbenchLevel = 0.02f;

bool IsTool(EstateGroup group) {
    using enum EstateGroup;
    // A group left out of this list is priced as a building, so a new kind of tool has to be added
    // here.
    constexpr std::array tools{AXE, PICKAXE, CROWBAR, JERRICAN, TAP_TOOLS, RESPIRATOR, BACKPACK};
    return std::ranges::find(tools, group) != tools.end();
}

} // namespace

void ConstructionSettings::Validate() const {
    if (!WholePrefab || !PlacegroundPrefab || !SoundPrefab || !DisableCameraLookAtAfterConstructionCondition)
        throw Error("it needs all three templates and the camera's trigger");
}

ConstructionPricesManager::ConstructionPricesManager(LevelEstates& estates)
    : _estates(estates), _workbenchDiscount(this, 0, [this](float price) {
          const auto levels = static_cast<float>(_estates.GetGroupLevel(EstateGroup::WORK_BENCH));
          // At workbench level 3 the share is multiplied by 0.94, so 50 of a supply cost 47.
          return price * (1 - levels * DiscountPerWorkbenchLevel);
      }) {}

void ConstructionPricesManager::Initialize() {
    BuildingsPrice.AddModificator(_workbenchDiscount);
    ToolsPrice.AddModificator(_workbenchDiscount);
    UpdateWorkbenchDiscount();
    _estates.GroupUpgraded.Subscribe(this, [this](EstateGroup group, int) {
        if (group == EstateGroup::WORK_BENCH) UpdateWorkbenchDiscount();
    });
}

float ConstructionPricesManager::GetPriceModificator(const ConstructableEstateRecord& record) const {
    return (IsTool(record.Estate->Group()) ? ToolsPrice : BuildingsPrice).ResultValue();
}

SuppliesAmountSDictionary ConstructionPricesManager::GetPrice(const ConstructableEstateRecord& record) const {
    // A copy, so the catalogue's own amounts stay whole and the discount is not applied twice.
    SuppliesAmountSDictionary price = record.Supplies;
    for (auto& [type, count] : price) count = RoundToInt(GetPriceModificator(record) * static_cast<float>(count));
    return price;
}

REGISTER(ConstructionSettings);

} // namespace greenhold::settlement
