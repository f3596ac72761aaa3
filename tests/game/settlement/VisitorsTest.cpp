#include "engine/assets/Content.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/presentation/windows/WindowsManager.h"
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

// A visitor's panels are windows of the manager while they show, over the main panel, and are forgotten once gone: the
// last key's panel, the completed banner, the closing chat, and then the camper's quest under the first key again.
TEST_F(Visitors, TheManagerKnowsEachPanelWhileItShows) {
    Enter("Main");
    Play("cheat battle-set-level 14\n restart\n until scene Main within 60\n wait 2");
    DismissNewFeatures();
    WindowsManager& windows = Get<WindowsManager>();
    const auto shown = [&windows] { return windows.GetTopWindowOnLayer(WindowLayer::Announcement); };
    Window* mainPanel = windows.FindWindow(WindowKey::MainPanel);

    Get<SpecialCharacterQuestButtonActivator>().PlayPartPicked(14);
    Play("until visible mission-panel within 3\n wait 0.8");
    auto* mission = dynamic_cast<SpecialPartMissionPanel*>(shown());
    ASSERT_TRUE(mission);
    EXPECT_EQ(windows.FindWindow(WindowKey::SpecialPartMissionPanel), mission);
    EXPECT_EQ(mission->State(), WindowState::Opened);
    EXPECT_EQ(mission->Model().Progress.Min, 2);
    EXPECT_EQ(windows.GetTopWindowOnLayer(WindowLayer::ModalWindow), mainPanel);

    Play("tap mission-panel\n until visible quest-completed within 3");
    EXPECT_FALSE(windows.FindWindow(WindowKey::SpecialPartMissionPanel));
    ASSERT_TRUE(dynamic_cast<SpecialPartQuestCompletedPanel*>(shown()));
    EXPECT_EQ(windows.FindWindow(WindowKey::SpecialPartQuestCompletedPanel), shown());
    Play("until hidden quest-completed within 3\n wait 0.1");
    EXPECT_FALSE(shown());
    EXPECT_FALSE(windows.FindWindow(WindowKey::SpecialPartQuestCompletedPanel));

    Play("until visible dialogue-panel within 3\n wait 1");
    Window* chat = windows.FindWindow(WindowKey::VisitorChat);
    ASSERT_TRUE(chat);
    EXPECT_EQ(windows.GetTopWindowOnLayer(WindowLayer::Chat), chat);
    Play("tap 0.5 0.5\n wait 0.5\n tap dialogue-panel/Skip\n until hidden dialogue-panel within 3\n wait 0.1");
    EXPECT_FALSE(windows.FindWindow(WindowKey::VisitorChat));
    // The road says that the keys are back.
    Get<GameObserversUpdater>().Shoot(Content::Load<GameObserver>("balance/triggers/specials/RustyKeysFound"));
    Play("until visible mission-panel within 3\n wait 0.8");
    mission = dynamic_cast<SpecialPartMissionPanel*>(shown());
    ASSERT_TRUE(mission);
    EXPECT_EQ(mission->Model().IconType, SpecialPartType::CarFull);
    EXPECT_EQ(windows.GetTopWindowOnLayer(WindowLayer::ModalWindow), mainPanel);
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
