#pragma once

#include "game/economy/estates/LevelEstates.h"
#include "game/economy/supplies/Storages.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/construction/DestructibleBuildings.h"
#include "support/GameTest.h"

namespace greenhold {

// The first settlement on a fresh save, with short ways to its estates, storages and objects.
class TownTest : public GameTest {
protected:
    void SetUp() override { Enter("Main"); }
    void Restart() { Play("restart\n until scene Main"); }

    // The group's next level, for nothing.
    void Buy(EstateGroup group) { Get<LevelEstates>().Buy(*Get<LevelEstates>().GetLeadRecord(group).Estate); }
    Storage& Stored(SupplyType type) { return Get<Storages>()[type]; }
    // Built at once, with all that it depends on bought first.
    void BuildNow(std::string_view name) {
        auto& record = dynamic_cast<ConstructableEstateRecord&>(*Get<LevelEstates>().GetRecord(name));
        UnlockAll(record);
        Get<settlement::ConstructionSite>().BuildImmediately_CHEATSONLY(record);
    }
    void UnlockAll(const EstateRecord& record) {
        LevelEstates& estates = Get<LevelEstates>();
        for (Estate* condition : estates.UnmetRequirements(record)) {
            UnlockAll(*estates.GetRecord(*condition));
            if (!estates.IsObtained(*condition)) estates.Buy(*condition);
        }
    }
    settlement::DestructibleBuilding& Gate() {
        return *Get<settlement::DestructibleBuildings>().TryGetBuilding(EstateGroup::GATE);
    }
    settlement::Destructible& GateHealth() { return *Gate().GetDestructible(); }
    template <class T>
    T& Named(std::string_view pathEnd) {
        return Ref(Global<World>().FindObject(pathEnd, Inactive::Include))->Require<T>();
    }
};

} // namespace greenhold
