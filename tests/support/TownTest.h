#pragma once

#include "game/economy/estates/LevelEstates.h"
#include "game/economy/supplies/Storages.h"
#include "support/GameTest.h"

namespace greenhold {

// The first settlement on a fresh save, with short ways to its estates, storages and objects.
class TownTest : public GameTest {
protected:
    void SetUp() override { Enter("Main"); }

    // The group's next level, for nothing.
    void Buy(EstateGroup group) { Get<LevelEstates>().Buy(*Get<LevelEstates>().GetLeadRecord(group).Estate); }
    Storage& Stored(SupplyType type) { return Get<Storages>()[type]; }
    template <class T>
    T& Named(std::string_view pathEnd) {
        return Ref(Global<World>().FindObject(pathEnd, Inactive::Include))->Require<T>();
    }
};

} // namespace greenhold
