#pragma once

#include "engine/base/Describe.h"
#include "game/core/saves/ISaveLoad.h"

namespace greenhold {

// How far the heroes shop's walkthrough has come, in the file outside the save groups. A lost battle that sends the
// player to raise a hero marks it started, so that the walkthrough picks the player up in the shop and, at its end,
// sends him back to the battle.
struct UpgradeHeroRecord {
    static constexpr const char* Key = "BattleUpgradeHeroTutorialSaveData";

    bool IsCompleted = false;
    bool IsStarted = false;

    static UpgradeHeroRecord Load(ISaveLoad& saves) { return saves.Load(Key, UpgradeHeroRecord()); }
    void Save(ISaveLoad& saves) const { saves.Save(Key, *this); }
    // Once it is completed, nothing more.
    static void MarkStarted(ISaveLoad& saves) {
        UpgradeHeroRecord record = Load(saves);
        if (record.IsCompleted || record.IsStarted) return;
        record.IsStarted = true;
        record.Save(saves);
    }

    DESCRIBE(UpgradeHeroRecord, (), IsCompleted, IsStarted);
};

} // namespace greenhold
