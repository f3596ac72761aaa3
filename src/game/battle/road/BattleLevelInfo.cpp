#include "game/battle/road/BattleLevelInfo.h"

#include <algorithm>

#include "game/battle/arena/BossZone.h"
#include "game/battle/combat/Weapons.h"
#include "game/battle/enemies/EnemyData.h"
#include "game/battle/road/Explosions.h"
#include "game/battle/road/LevelItemsSchedule.h"
#include "game/battle/road/RoadGeneration.h"

namespace greenhold::battle {

int BattleLevelInfo::EnemiesCount() const {
    return static_cast<int>(
        std::ranges::count_if(Items, [](const auto& item) { return item && typeid(*item) == typeid(EnemyItem); }));
}

std::optional<float> BattleLevelInfo::TryGetSpeedOverride(LevelItemType type) const {
    const float* speed = MovementSpeedOverrides.Find(type);
    return speed ? std::optional(*speed) : std::nullopt;
}

void BattleLevelInfo::Validate() const {
    for (const auto& item : Items) {
        if (!item) throw Error("an item is empty");
        if (const auto* enemy = dynamic_cast<const EnemyItem*>(item.get()); enemy && !enemy->Data)
            throw Error("the enemy at z {} has no data", enemy->Position.z);
        if (const auto* barrel = dynamic_cast<const BarrelItem*>(item.get()); barrel && barrel->Rewards.empty())
            throw Error("the barrel at z {} has no reward", barrel->Position.z);
    }
}

greenhold::Template* BattleLevelInfo::MapFigure() const {
    return SelectedMapEnemy ? SelectedMapEnemy->MapTemplate : nullptr;
}

void BattleLevelInfo::CheckContent() const {
    // The squad's drag stops where its outer heroes stand at the field's edge.
    constexpr float FieldHalfWidth = 4.5f;
    float farthest = 0;
    for (const auto& item : Items) {
        if (std::abs(item->Position.x) > FieldHalfWidth)
            throw Error("the item at z {} stands {} from the road's centre, beyond {}", item->Position.z,
                        item->Position.x, FieldHalfWidth);
        farthest = std::max(farthest, item->Position.z);
        // A player reads a gate by its look: the one that looks good must help, the one that looks bad must not.
        if (const auto* gate = dynamic_cast<const GateItem*>(item.get());
            gate && gate->PrefabType != GateType::Trap && gate->Helps() != (gate->PrefabType == GateType::Positive))
            throw Error("the {} gate at z {} {} the squad ({} {})",
                        gate->PrefabType == GateType::Positive ? "good-looking" : "bad-looking", gate->Position.z,
                        gate->Helps() ? "helps" : "does not help", EnumName(gate->Type), gate->Value);
    }
    // The finish stands still on the road, so only a squad that runs on reaches it; and an explosion comes with a
    // road boss's fall: without one a level could never end. A level without items is a test's stage, whose enemies
    // the test makes.
    if (VictoryCondition.Condition == VictoryCondition::EnterFinish && RunDirection != SquadRunDirection::Forward)
        throw Error("a level won by entering the finish must run forward, or the squad never reaches it");
    if (VictoryCondition.Condition == VictoryCondition::Explosion && !Items.empty() &&
        std::ranges::none_of(Items, [](const auto& item) {
            const auto* enemy = dynamic_cast<const EnemyItem*>(item.get());
            return enemy && enemy->Data->IsBoss();
        }))
        throw Error("a level won by the explosion needs a road boss");
    // A boss that chases a squad falling back runs for the breakable bridge, and without one never arrives.
    const bool hasBoss = std::ranges::any_of(Items, [](const auto& item) {
        const auto* enemy = dynamic_cast<const EnemyItem*>(item.get());
        return enemy && enemy->Data && enemy->Data->IsBoss();
    });
    const bool hasBreakableBridge =
        std::ranges::find(RoadData.Tiles, BridgeTileType::Broken) != RoadData.Tiles.end() ||
        std::ranges::any_of(RoadData.TileItems, [](const auto& tile) {
            return tile.Get() && tile->Prototype().template GetInChildren<TestExplosion>(Inactive::Include);
        });
    if (RunDirection == SquadRunDirection::Backward && hasBoss && !hasBreakableBridge)
        throw Error("a boss that chases a squad falling back needs a breakable bridge on the road");
    // The arena is the road's last tile, where the squad walks once the road's enemies are dead.
    if (VictoryCondition.Condition == VictoryCondition::BossFight) {
        ArenaBossLevelInfo.CheckContent();
        if (RunDirection != SquadRunDirection::Forward)
            throw Error("a level that ends in the arena must run forward, onto the arena at the road's end");
        const auto* arena =
            RoadData.TileItems.empty()
                ? nullptr
                : RoadData.TileItems.back()->Prototype().template GetInChildren<BossFightZoneTile>(Inactive::Include);
        if (!arena) throw Error("a level that ends in the arena needs the arena as its road's last tile");
        if (!ArenaBossLevelInfo.EnemiesInfo.EnemiesInWavesPercent.empty() && arena->SpawnPoints().empty())
            throw Error("the boss's waves need the arena's spawn points");
    }
    if (VictoryCondition.Condition == VictoryCondition::FinalShooting && VictoryCondition.Position.z <= farthest)
        throw Error("the firing zone at z {} stands before the item at z {}", VictoryCondition.Position.z, farthest);

    // A test's stage may leave the road out, but items need ground to stand on.
    if (RoadData.TileItems.empty()) {
        if (!Items.empty()) throw Error("a level with items needs road tiles under them");
        return;
    }
    float length = 0;
    for (const auto& tile : RoadData.TileItems) length += tile.Prototype().Size() - RoadTile::Overlap;
    // Each item comes out where its z says, ahead of a squad that runs forward or stands while the road comes; a
    // squad that falls back meets its last item with the road's start 68 ahead of it.
    const float end = RoadData.Start + length * static_cast<float>(RoadData.Direction);
    if (RunDirection == SquadRunDirection::Backward) {
        if (RoadData.Direction > 0 || RoadData.Start < LevelItemsSchedule::Horizon ||
            end > LevelItemsSchedule::Horizon - farthest)
            throw Error(
                "a road that the squad falls back along runs from z 68 or more down to z {}, past where it "
                "stands at the last item",
                LevelItemsSchedule::Horizon - farthest);
    } else if (RoadData.Direction < 0 || end < farthest) {
        throw Error("the road ends at z {}, before the item at z {}", end, farthest);
    }
}

REGISTER(LevelItem);
REGISTER(EnemyItem);
REGISTER(GateItem);
REGISTER(BarrelItem);
REGISTER(FenceItem);
REGISTER(BattleLevelInfo);

} // namespace greenhold::battle

namespace greenhold {
namespace {

using namespace battle;

template <class Item>
bool ReadAs(std::string_view kind, std::string_view name, const Value& value, std::shared_ptr<LevelItem>& into,
            Reader& reader) {
    if (kind != name) return false;
    auto item = std::make_shared<Item>();
    TypeInfoOf<Item>().Read(value, item.get(), reader, "item");
    into = std::move(item);
    return true;
}

template <class Item>
bool WriteAs(std::string_view name, const LevelItem& item, Value& into, Writer& writer) {
    if (typeid(item) != typeid(Item)) return false;
    into = Value::Map();
    into.Set("item", Value(std::string(name)));
    const Value fields = TypeInfoOf<Item>().Write(&item, writer);
    for (const auto& [key, field] : fields.Entries()) into.Set(key, field);
    return true;
}

} // namespace

void Codec<std::shared_ptr<LevelItem>>::Read(const Value& value, std::shared_ptr<LevelItem>& into, Reader& reader) {
    const Value* kind = value.Find("item");
    if (!kind) value.Fail("an item says what it is with 'item': Enemy, Gate, Barrel or Fence");
    const std::string& name = kind->AsText();
    if (!ReadAs<EnemyItem>(name, "Enemy", value, into, reader) &&
        !ReadAs<GateItem>(name, "Gate", value, into, reader) &&
        !ReadAs<BarrelItem>(name, "Barrel", value, into, reader) &&
        !ReadAs<FenceItem>(name, "Fence", value, into, reader))
        kind->Fail("there is no item '{}': it is Enemy, Gate, Barrel or Fence", name);
}

Value Codec<std::shared_ptr<LevelItem>>::Write(const std::shared_ptr<LevelItem>& from, Writer& writer) {
    Value value;
    if (from && !WriteAs<EnemyItem>("Enemy", *from, value, writer) &&
        !WriteAs<GateItem>("Gate", *from, value, writer) && !WriteAs<BarrelItem>("Barrel", *from, value, writer))
        WriteAs<FenceItem>("Fence", *from, value, writer);
    return value;
}

} // namespace greenhold
