#include <filesystem>

#include "engine/assets/Content.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/economy/estates/Estate.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/logistics/ExtraSupplies.h"
#include "support/GameTest.h"

namespace greenhold::settlement {
namespace {

using enum SupplyType;

int Extra(ExtraSupplies& extra, SupplyType type) {
    const auto* boxes = extra.Boxes().Find(ExtraSuppliesType::MiniGamesReward);
    const auto* box = boxes ? boxes->Find(type) : nullptr;
    return box ? (*box)->Count() : 0;
}

class BattleReturn : public GameTest {};

TEST_F(BattleReturn, TheLevelsWonSinceTheLastReturnGiveTheirPartsAndSuppliesOnce) {
    Enter("Main");
    // Levels 1 to 4 won: the fourth carries the first part; the supplies are those of levels 2 to 5.
    Get<BattleLevelsProgression>().SetLevel(4);
    Play("restart\n until scene Main within 60");
    EXPECT_TRUE(Get<LevelEstates>().IsObtained(Content::Load<Estate>("balance/estates/all/CLEAR_EXPEDITION_1")));
    EXPECT_EQ(Extra(Get<ExtraSupplies>(), Wood), 12 + 16);
    EXPECT_EQ(Extra(Get<ExtraSupplies>(), Rocks), 0);

    // Killed before any save of the application's: what was given is saved with what says that it was.
    Play("kill\n until scene Main within 60");
    // The box waits for its carriers, and is not filled again.
    EXPECT_EQ(Extra(Get<ExtraSupplies>(), Wood), 12 + 16);
    Play("expect save Default lastRewardedLevel == 4");
}

// A number below zero would ask for the reward of a level before the first.
TEST_F(BattleReturn, ANegativeLastRewardedLevelIsLeftOutAndItsFileSetAside) {
    Enter("Main");
    Get<BattleLevelsProgression>().SetLevel(4);
    Get<ISaveLoad>().Save("lastRewardedLevel", -3, SaveGroup::Default);
    Play(
        "wait 0.1\n kill\n allow \"'lastRewardedLevel' is ignored: -3 is below 0\"\n until scene Main within 60\n"
        " wait 1.5");
    EXPECT_EQ(Extra(Get<ExtraSupplies>(), Wood), 12 + 16);
    Play("expect save Default lastRewardedLevel == 4");
    EXPECT_TRUE(std::filesystem::exists(Game().DataDirectory() / "saves" / "Default.es3.damaged"));
}

TEST_F(BattleReturn, TheSiteGetsWhatItsWorkersWouldHaveBroughtDuringTheBattle) {
    Enter("Main");
    auto& site = Get<ConstructionSite>();
    site.StartConstruction(
        dynamic_cast<ConstructableEstateRecord&>(Get<LevelEstates>().GetLeadRecord(EstateGroup::STONE_STORAGE)));
    const int before = site.Storages().At(Wood)->CountWithIncoming();
    const int capacity = site.Storages().At(Wood)->Capacity();
    // About 22 s away at half a unit a second, once the camera has shown the site.
    Play("wait 1.5");
    SetOutFromRoad();
    Play(
        "wait 20\n"
        "tap Cards/Scroller/Content/Zezeziv\n tap SquadBuildingPanel/StartButton\n wait 1.1\n tap "
        "GamePanel/Top/RestartButton\n until scene Main within 30");
    const int after = Get<ConstructionSite>().Storages().At(Wood)->CountWithIncoming();
    EXPECT_GE(after - before, std::min(10, capacity - before));
    EXPECT_LE(after, capacity);
}

} // namespace
} // namespace greenhold::settlement
