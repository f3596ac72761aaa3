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

// What the levels road asks, from the levels it lays: Rusty at 4 with his keys at 6, 9 and 12, capsules at 2, 7, 19.
TEST_F(Visitors, TheRoadFindsTheVisitorsFiguresPartsAndCapsulesByLevel) {
    Enter("Main");
    IRoadSpecials& road = Get<IRoadSpecials>();
    EXPECT_TRUE(road.IsHeroLevel(4));
    EXPECT_FALSE(road.IsHeroLevel(6));
    EXPECT_TRUE(road.IsPartLevel(6));
    EXPECT_FALSE(road.IsPartLevel(5));
    EXPECT_TRUE(road.IsCapsuleLevel(11));
    EXPECT_EQ(road.HeroFigure(4), &Content::Load<Template>("templates/specials/figures/rusty"));
    EXPECT_EQ(road.HeroFigure(6), nullptr);
    EXPECT_EQ(road.IndicatorType(9), SpecialPartType::Keys);
    EXPECT_EQ(road.NextPartStep(7), 8);
    EXPECT_TRUE(road.HasActiveQuest(5));
    EXPECT_FALSE(road.HasActiveQuest(4));
    EXPECT_EQ(road.CurrentQuestPartLevels(5), (std::vector<int>{6, 9, 12}));

    Object& step = Object::Create("Step");
    EXPECT_EQ(road.CreateCapsule(5, step), nullptr);
    Object* capsule = road.CreateCapsule(11, step);
    ASSERT_TRUE(capsule);
    EXPECT_EQ(capsule->Parent(), &step);
}

} // namespace
} // namespace greenhold::settlement
