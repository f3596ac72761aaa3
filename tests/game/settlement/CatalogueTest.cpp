#include "game/economy/estates/LevelEstates.h"
#include "game/settlement/cutscenes/CutscenesLauncher.h"
#include "support/TownBuilder.h"

namespace greenhold::settlement {
namespace {

// A player who builds the catalogue in its order through the build menu and wins each part when it is due. The
// evening is played in four stages, side by side: each begins where the one before ended, from the moment that it
// kept (tests/saved/make keeps them again), and builds up to its last estate.
class CatalogueTest : public TownBuilderTest {
protected:
    // Gives the seconds that it took.
    int Build(const ConstructableEstateRecord& record) {
        LevelEstates& estates = Get<LevelEstates>();
        for (Estate* condition : estates.UnmetRequirements(record))
            if (condition->Group() == EstateGroup::CLEAR_EXPEDITION) estates.Buy(*condition);
        return BuildThroughTheMenu(record);
    }

    // From a new game or from the moment that the stage before kept, every estate not yet standing, in the
    // catalogue's order, up to the last one or to `until`; the moment is then kept as `keep`.
    void BuildStage(std::string_view from, std::string_view until, std::string_view keep) {
        if (!from.empty()) StartFrom(from);
        Enter("Main");
        // The story is played elsewhere: this player only builds, and would wait on a cutscene's taps.
        for (const Ref<Cutscene>& cutscene : Get<CutscenesLauncher>().Instances()) Destroy(cutscene->Owner());
        LevelEstates& estates = Get<LevelEstates>();
        // The catalogue as written, without the rows that the endless groups have added since.
        for (const EstatesTable::Row& row : Get<EstatesTable>().Records) {
            const auto* record = dynamic_cast<const ConstructableEstateRecord*>(row.Record.get());
            if (!record || estates.IsObtained(*record->Estate)) continue;
            const bool isEarly = GameSeconds() < 10 * Minute;
            const int seconds = Build(*record);
            if (isEarly) EXPECT_LE(seconds, 45) << record->Estate->Name();
            if (record->Estate->Name() == until) break;
        }
        if (!keep.empty()) KeepAs(keep);
    }
};

TEST_F(CatalogueTest, SlowAnEveningOfBuildingItsFirstQuarter) {
    BuildStage("", "STONE_STORAGE_3", "catalogue-2");
    EXPECT_TRUE(Get<LevelEstates>().IsObtained(*Get<LevelEstates>().GetRecord("STONE_STORAGE_3")->Estate));
}

TEST_F(CatalogueTest, SlowAnEveningOfBuildingItsSecondQuarter) {
    BuildStage("catalogue-2", "PICKAXE_3", "catalogue-3");
    EXPECT_TRUE(Get<LevelEstates>().IsObtained(*Get<LevelEstates>().GetRecord("PICKAXE_3")->Estate));
}

TEST_F(CatalogueTest, SlowAnEveningOfBuildingItsThirdQuarter) {
    BuildStage("catalogue-3", "JERRICAN_3", "catalogue-4");
    EXPECT_TRUE(Get<LevelEstates>().IsObtained(*Get<LevelEstates>().GetRecord("JERRICAN_3")->Estate));
}

TEST_F(CatalogueTest, SlowAnEveningOfBuildingItsLastQuarterBuildsEveryEstate) {
    BuildStage("catalogue-4", "", "");
    // The whole evening, counted from the new game of the first stage.
    EXPECT_THAT(GameSeconds() / Minute, testing::AllOf(testing::Ge(120), testing::Le(180)));
}

} // namespace
} // namespace greenhold::settlement
