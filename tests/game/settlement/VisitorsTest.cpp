#include "engine/assets/Content.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/settlement/road/IRoadSpecials.h"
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
    EXPECT_EQ(Get<SpecialCharactersDataStorage>().GetSpecialCharacter(6),
              &Content::Load<SpecialCharacterData>("balance/specials/rusty"));

    Play("cheat complete-level\n until scene Level_2 within 60\n wait 2");
    EXPECT_FALSE(
        Get<ISaveLoad>().TryLoad<std::vector<int>>(VisitingCharactersProgress::Key, SaveGroup::SpecialCharacters));
    EXPECT_EQ(Get<ISaveLoad>().Load("kept", 0, SaveGroup::SpecialCharacters), 5);
    EXPECT_EQ(Get<SpecialCharactersDataStorage>().GetSpecialCharacter(6),
              &Content::Load<SpecialCharacterData>("balance/specials/volt"));
    Play("expect hidden SpecialCharacterQuestButton");
}

// What the levels road asks, from the levels it lays: Rusty at 6 with his keys at 9 and 14, the first capsule at 15.
TEST_F(Visitors, TheRoadFindsTheVisitorsFiguresPartsAndCapsulesByLevel) {
    Enter("Main");
    IRoadSpecials& road = Get<IRoadSpecials>();
    EXPECT_TRUE(road.IsHeroLevel(6));
    EXPECT_FALSE(road.IsHeroLevel(9));
    EXPECT_TRUE(road.IsPartLevel(9));
    EXPECT_FALSE(road.IsPartLevel(8));
    EXPECT_TRUE(road.IsCapsuleLevel(15));
    EXPECT_EQ(road.HeroFigure(6), &Content::Load<Template>("templates/specials/figures/rusty"));
    EXPECT_EQ(road.HeroFigure(9), nullptr);
    EXPECT_EQ(road.IndicatorType(14), SpecialPartType::Keys);
    EXPECT_EQ(road.NextPartStep(10), 13);
    EXPECT_TRUE(road.HasActiveQuest(7));
    EXPECT_FALSE(road.HasActiveQuest(6));
    EXPECT_EQ(road.CurrentQuestPartLevels(7), (std::vector<int>{9, 14}));

    Object& step = Object::Create("Step");
    EXPECT_EQ(road.CreateCapsule(5, step), nullptr);
    Object* capsule = road.CreateCapsule(15, step);
    ASSERT_TRUE(capsule);
    EXPECT_EQ(capsule->Parent(), &step);
}

} // namespace
} // namespace greenhold::settlement
