#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/economy/estates/LevelEstates.h"
#include "support/GameTest.h"

namespace greenhold {
namespace {

// The moments that the long tests start from are data directories of an earlier version of the game: each must still
// start, where its stage left it, without an error.
struct KeptMoment {
    std::string_view Name;
    std::string Scene;
    int Location = 0;
    // The last estate that the stage before built.
    std::string_view Standing;
};

class KeptMomentsTest : public GameTest, public testing::WithParamInterface<KeptMoment> {};

TEST_P(KeptMomentsTest, StartsWhereItsStageEnded) {
    const KeptMoment& moment = GetParam();
    StartFrom(moment.Name);
    Enter(moment.Scene);
    Play("wait 2");
    EXPECT_EQ(Get<BattleLevelsProgression>().CurrentLocationIndex(), moment.Location);
    if (!moment.Standing.empty())
        EXPECT_TRUE(Get<LevelEstates>().IsObtained(*Get<LevelEstates>().GetRecord(moment.Standing)->Estate));
}

INSTANTIATE_TEST_SUITE_P(, KeptMomentsTest,
                         testing::Values(KeptMoment{"catalogue-2", "Main", 0, "STONE_STORAGE_3"},
                                         KeptMoment{"catalogue-3", "Main", 0, "PICKAXE_3"},
                                         KeptMoment{"catalogue-4", "Main", 0, "JERRICAN_3"},
                                         KeptMoment{"campaign-first-battles", "Main", 0, "HOUSE_1_2"},
                                         KeptMoment{"campaign-valley-cleared", "Main", 0, ""},
                                         KeptMoment{"campaign-town-2", "Main", 0, "WOOD_STORAGE_4"},
                                         KeptMoment{"campaign-town-3", "Main", 0, "TRANSPORT_PART_5"},
                                         KeptMoment{"campaign-pass", "Level_2", 1, ""}),
                         [](const auto& info) {
                             std::string name(info.param.Name);
                             std::ranges::replace(name, '-', '_');
                             return name;
                         });

} // namespace
} // namespace greenhold
