#include "game/economy/estates/LevelEstates.h"
#include "game/settlement/cutscenes/CutscenesLauncher.h"
#include "support/TownBuilder.h"

namespace greenhold::settlement {
namespace {

// A player who builds the catalogue in its order through the build menu and wins each part when it is due.
class CatalogueTest : public TownBuilderTest {
protected:
    // Gives the seconds that it took.
    int Build(const ConstructableEstateRecord& record) {
        LevelEstates& estates = Get<LevelEstates>();
        for (Estate* condition : estates.UnmetRequirements(record))
            if (condition->Group() == EstateGroup::CLEAR_EXPEDITION) estates.Buy(*condition);
        return BuildThroughTheMenu(record);
    }
};

TEST_F(CatalogueTest, SlowEveryEstateCanBeBuiltInAnEvening) {
    Enter("Main");
    // The story is played elsewhere: this player only builds, and would wait on a cutscene's taps.
    for (const Ref<Cutscene>& cutscene : Get<CutscenesLauncher>().Instances()) Destroy(cutscene->Owner());
    for (const EstateRecord* each : Get<LevelEstates>().GetAllRecords()) {
        const auto* record = dynamic_cast<const ConstructableEstateRecord*>(each);
        if (!record) continue;
        const bool isEarly = GameSeconds() < 10 * Minute;
        const int seconds = Build(*record);
        if (isEarly) EXPECT_LE(seconds, 45) << record->Estate->Name();
    }
    EXPECT_THAT(GameSeconds() / Minute, testing::AllOf(testing::Ge(120), testing::Le(180)));
}

} // namespace
} // namespace greenhold::settlement
