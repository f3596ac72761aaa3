/*
 * Adds the companions as a kind of rewarded helper and holds the check for handing over the battle
 * robot. An item's data says in which phase it may join, and the distributor turns the item into a
 * companion through the heroes factory. Both placing and removing go by the companion's name,
 * looked up in the items config.
 */
#include "game/battle/run/rewarded/AdditionalHeroes.h"

#include <typeinfo>

#include "game/battle/run/OpeningStates.h"
#include "game/battle/squad/AdditionalHero.h"
#include "game/battle/squad/HeroesFactory.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/saves/ISaveLoad.h"

namespace greenhold::battle {

REGISTER(AdditionalHeroRewardedItemData);
REGISTER(BattleRobotActivatedCondition);

namespace {

// Compares the exact type, so a state derived from SquadBuildingState would not count.
bool IsSquadBuilding(const GameState* state) {
    return state && typeid(*state) == typeid(SquadBuildingState);
}

} // namespace

std::string AdditionalHeroRewardedItemData::Id() const {
    return "additionalHero_" + EnumName(Name);
}

bool AdditionalHeroRewardedItemData::CanActivate(const GameState*, const GameState* to) const {
    return IsSquadBuilding(to);
}

bool AdditionalHeroRewardedItemData::CanActivate(const GameState* current) const {
    return IsSquadBuilding(current);
}

void AdditionalHeroRewardedItemData::Validate() const {
    GameplayRewardedItemData::Validate();
    if (!Prefab) throw Error("prefab is needed");
}

void AdditionalHeroesDistributor::Activate(const GameplayRewardedItemData& item) {
    PlaceHero(dynamic_cast<const AdditionalHeroRewardedItemData&>(item).Name);
}

void AdditionalHeroesDistributor::Execute(const GameplayRewardedItemData& item) {
    if (const auto* hero = dynamic_cast<const AdditionalHeroRewardedItemData*>(&item)) PlaceHero(hero->Name);
}

// The prefab is taken from the config's entry and not from the caller's item; a name that is not
// listed places nothing.
void AdditionalHeroesDistributor::PlaceHero(AdditionalHeroName name) {
    if (const AdditionalHeroRewardedItemData* item = Find(name)) _factory.TrySpawnAdditionalHero(item->Prefab);
}

void AdditionalHeroesDistributor::Deactivate(const GameplayRewardedItemData& item) {
    const auto* hero = dynamic_cast<const AdditionalHeroRewardedItemData*>(&item);
    if (hero && Find(hero->Name)) _factory.RemoveAdditionalHero(hero->Name);
}

// Gives the first entry with this name, so two items that share a name would both lead to the
// earlier one's prefab.
const AdditionalHeroRewardedItemData* AdditionalHeroesDistributor::Find(AdditionalHeroName name) const {
    for (const GameplayRewardedItemData* each : _config.Items) {
        if (each->Type != GameplayRewardedType::AdditionalHero) continue;
        const auto* hero = dynamic_cast<const AdditionalHeroRewardedItemData*>(each);
        if (hero && hero->Name == name) return hero;
    }
    return nullptr;
}

BattleRobotActivatedCondition::Robot::Robot(const BattleRobotActivatedCondition& condition, ISaveLoad& saves,
                                            const GameplayRewardedDataHolder& data,
                                            const BattleLevelsProgression& progression)
    : _robotData(condition._robotData),
      _isRobotActive(saves.Load(GolemActiveKey, false, SaveGroup::Pets)),
      _data(data),
      _progression(progression) {}

// A location is reached once the one before it is completed: for a robot available from location
// 2, one completed location gives 1 + 1 >= 2, which is true, and none gives 1 >= 2, which is
// false. The golem's state comes from the constructor, while the holder and the progression are
// asked at each call.
bool BattleRobotActivatedCondition::Robot::IsTrue() const {
    if (!_isRobotActive || !_robotData) return false;
    if (_data.HasItem(_robotData->Id())) return false;
    return _progression.CompletedLocations() + 1 >= _robotData->AvailableFromLocation;
}

} // namespace greenhold::battle
