#include "engine/assets/Content.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/settlement/specials/SpecialCharacterPanels.h"
#include "game/settlement/specials/TransportQuest.h"
#include "support/GameTest.h"

namespace greenhold::settlement {
namespace {

using Visitors = GameTest;

// The next location meets visitors of its own, without those who waited in the first, and without the camper.
TEST_F(Visitors, ANewLocationForgetsTheVisitorsWhoWaitedAndMeetsItsOwn) {
    Enter("Main");
    Get<ISaveLoad>().Save(VisitingCharactersProgress::Key, std::vector<int>{3, 1}, SaveGroup::SpecialCharacters);
    Get<ISaveLoad>().Save("kept", 5, SaveGroup::SpecialCharacters);
    EXPECT_EQ(Get<SpecialCharactersDataStorage>().GetSpecialCharacter(4),
              &Content::Load<SpecialCharacterData>("balance/specials/rusty"));

    Play("cheat complete-level\n until scene Level_2 within 60\n wait 2");
    EXPECT_FALSE(
        Get<ISaveLoad>().TryLoad<std::vector<int>>(VisitingCharactersProgress::Key, SaveGroup::SpecialCharacters));
    EXPECT_EQ(Get<ISaveLoad>().Load("kept", 0, SaveGroup::SpecialCharacters), 5);
    EXPECT_EQ(Get<SpecialCharactersDataStorage>().GetSpecialCharacter(4),
              &Content::Load<SpecialCharacterData>("balance/specials/volt"));
    Play("expect hidden SpecialCharacterQuestButton");
}

} // namespace
} // namespace greenhold::settlement
