/*
 * Plays the tutorial that has the player put a required hero into the squad, from the settlement
 * to the start of the battle. The saved squad and the level are set first, since the battle's
 * squad building depends on both, and then the real scene change is played. After that the tests
 * follow two steps: first the hero's card alone takes touches, then the start button alone, with
 * the hand pointing at each in turn. The remaining tests cover levels without guidance, the
 * exclusion of other tutorials, the check of the config, and the hand in the menu.
 */
#include "engine/assets/Content.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/battle/lineup/SquadBuilder.h"
#include "game/battle/run/BattleTutorials.h"
#include "game/battle/run/GameStatesManager.h"
#include "game/battle/run/OpeningStates.h"
#include "game/battle/run/RunStates.h"
#include "game/battle/ui/Panels.h"
#include "game/battle/ui/UIFactory.h"
#include "game/campaign/Conditions.h"
#include "game/campaign/heroes/HeroesStorage.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "support/GameTest.h"

namespace greenhold::battle {
namespace {

using enum HeroName;

// Riruded's own battle, the seventh, asks for her; its squad building is entered from the settlement.
class SelectHeroTutorialTest : public GameTest {
protected:
    // Level indexes count from zero, so 6 is the seventh level.
    static constexpr int TrialLevelIndex = 6;

    void SetUp() override { Enter("Main"); }

    // Heroes other than the one owned from the beginning have to be unlocked before this call,
    // because a saved hero who is still locked is not put back in the squad. The list may be
    // shorter than the five places.
    void EnterBattle(const std::vector<HeroName>& squad, int levelIndex = TrialLevelIndex) {
        std::vector<std::string> names;
        for (HeroName hero : squad) names.emplace_back(EnumName(hero));
        DefaultSaveFile().Save(SquadBuilder::PreviouslySelectedKey, names);
        Get<BattleLevelsProgression>().SetLevel(levelIndex);
        // About the battle, not the road that leads there.
        Get<ScenesSwitcher>().FromMainToBattle();
        Play("until scene New_Battle within 30\n until visible SquadBuildingPanel within 5");
    }
    // Levels are gained one at a time until the wanted one is reached; a hero already at or above
    // it gains none.
    void Unlock(HeroName hero, int level) {
        Get<HeroesStorage>().UnlockHero(hero);
        while (Get<HeroesStorage>().AllHeroes().At(hero)->Level < level) Get<HeroesStorage>().LevelUp(hero);
    }

    SquadBuildingPanel& Panel() { return *Get<UIFactory>().FindItem<SquadBuildingPanel>(); }
    // The hero must have a card, since the pointer is dereferenced; where the card may be missing,
    // call GetHeroCard and compare with null.
    HeroBuildingCard& Card(HeroName hero) { return *Panel().GetHeroCard(hero); }
    bool TakesTouches(const Object& object) { return CanvasGroup::AllowsTouches(object); }
    Rect* Hand() { return Get<SelectHeroTutorial>().Hand(); }
    // Needs a hand on the screen: Hand() is null until the tutorial shows one.
    float HandDistanceTo(const Object& target) { return Distance(Hand()->Owner().Position(), target.Position()); }
    bool IsPlaced(HeroName hero) {
        return std::ranges::find(Get<SquadBuilder>().Selected(), hero) != Get<SquadBuilder>().Selected().end();
    }
};

TEST_F(SelectHeroTutorialTest, ALockedRirudedComesOnATrialCardAndOnlySheThenStartTakeTouches) {
    EnterBattle({Zezeziv});
    ASSERT_FALSE(Get<HeroesStorage>().IsUnlocked(Riruded));
    EXPECT_EQ(Get<BattleTutorialsManager>().CurrentActiveTutorial(), PreBattleTutorialType::SelectHero);
    HeroBuildingCard& trial = Card(Riruded);
    EXPECT_EQ(trial.Owner().SiblingIndex(), 0);
    // She is locked and has no progress of her own here, so this level belongs to the trial card.
    EXPECT_EQ(trial.Level, 10);
    EXPECT_EQ(trial.Owner().Find("Level/Label")->GetInChildren<Text>()->GetText(), "LVL 10");
    EXPECT_FALSE(TakesTouches(Card(Zezeziv).Owner()));
    EXPECT_FALSE(TakesTouches(Panel().StartButton().Owner()));
    EXPECT_FALSE(TakesTouches(*Panel().Owner().Find("MenuButton")));
    EXPECT_EQ(Hand(), nullptr) << "not before half a second";

    Play("wait 0.55");
    ASSERT_NE(Hand(), nullptr);
    // On her portrait, above the level.
    const Vec3 onCard = trial.Owner().InverseTransformPoint(Hand()->Owner().Position());
    // The hand's position is taken in the card's own coordinates, so the check holds wherever the
    // layout puts the card: centred across, and a fifth of the card's height above its origin.
    EXPECT_NEAR(onCard.x, 0, 1);
    EXPECT_NEAR(onCard.y, Rect::Of(trial.Owner()).Size().y * 0.2f, 1);
    EXPECT_TRUE(TakesTouches(trial.Owner()));
    // The figure placed before the tutorial stays put.
    Play("tap UnitsContainer/Zezeziv\n wait 0.2");
    EXPECT_TRUE(IsPlaced(Zezeziv));

    Play("tap Cards/Scroller/Content/Riruded\n wait 0.2");
    EXPECT_TRUE(IsPlaced(Riruded));
    EXPECT_FALSE(TakesTouches(trial.Owner())) << "she cannot be taken off again";
    EXPECT_FALSE(TakesTouches(Card(Zezeziv).Owner()));
    EXPECT_TRUE(TakesTouches(Panel().StartButton().Owner()));
    // The hand needs time to get from the card to the button before its distance is measured.
    Play("wait 0.5");
    EXPECT_LT(HandDistanceTo(Panel().StartButton().Owner()), 1);

    Play("tap SquadBuildingPanel/StartButton\n wait 1.5");
    EXPECT_NE(dynamic_cast<GameplayState*>(Get<GameStatesManager>().CurrentState()), nullptr);
    EXPECT_FALSE(Get<SelectHeroTutorial>().IsTutorialActive());
    EXPECT_EQ(Get<BattleTutorialsManager>().CurrentActiveTutorial(), PreBattleTutorialType::SelectHero)
        << "the mark stays for the scene";
}

// A full squad gives up its lowest hero for her; her card, below the fold of the locked list, is brought up to be
// tapped.
TEST_F(SelectHeroTutorialTest, AFullSquadMakesRoomAndHerCardStillTakesTheTouch) {
    const std::vector<HeroName> squad{Zezeziv, Cowghoul, Simon, Aizek, Micoela};
    // The levels fall by two, 10, 8, 6, 4 and 2, so Micoela is the lowest without a tie.
    for (int i = 0; i < 5; ++i) Unlock(squad[static_cast<std::size_t>(i)], 10 - 2 * i);
    Unlock(Riruded, 3);
    EnterBattle(squad);
    Play("wait 0.55");
    EXPECT_FALSE(IsPlaced(Micoela)) << "the lowest level";
    EXPECT_EQ(Get<SquadBuilder>().SelectedHeroesCount(), 4);
    Play("wait 0.2\n tap Cards/Scroller/Content/Riruded\n wait 0.2");
    EXPECT_TRUE(IsPlaced(Riruded));
    EXPECT_TRUE(TakesTouches(Panel().StartButton().Owner()));
}

TEST_F(SelectHeroTutorialTest, APlacedRirudedSendsTheHandStraightToStart) {
    Unlock(Riruded, 1);
    // She is already in the restored squad, so there is no card to tap and the start button opens
    // with the hand's first appearance.
    EnterBattle({Riruded});
    Play("wait 0.55");
    ASSERT_NE(Hand(), nullptr);
    EXPECT_TRUE(TakesTouches(Panel().StartButton().Owner()));
    Play("wait 0.5");
    EXPECT_LT(HandDistanceTo(Panel().StartButton().Owner()), 1);
}

TEST_F(SelectHeroTutorialTest, OtherLevelsAreNotGuided) {
    // Index 5 is the level just before hers, so the squad building opens with no mark, no hand and
    // no trial card.
    EnterBattle({Zezeziv}, 5);
    Play("wait 0.6");
    auto& manager = Get<BattleTutorialsManager>();
    EXPECT_EQ(manager.CurrentActiveTutorial(), PreBattleTutorialType::None);
    EXPECT_EQ(Hand(), nullptr);
    EXPECT_EQ(Panel().GetHeroCard(Riruded), nullptr);
    EXPECT_TRUE(TakesTouches(Card(Zezeziv).Owner()));
    EXPECT_TRUE(manager.CanStartTutorial(PreBattleTutorialType::SelectRewardedItems));
}

TEST_F(SelectHeroTutorialTest, WhileOneIsMarkedNoOtherKindMayStart) {
    EnterBattle({Zezeziv});
    const auto& manager = Get<BattleTutorialsManager>();
    // The kind that is already marked may still start, while any other is refused, even None.
    EXPECT_TRUE(manager.CanStartTutorial(PreBattleTutorialType::SelectHero));
    EXPECT_FALSE(manager.CanStartTutorial(PreBattleTutorialType::SelectRewardedItems));
    EXPECT_FALSE(manager.CanStartTutorial(PreBattleTutorialType::None));
}

TEST_F(SelectHeroTutorialTest, OnlyRirudedMayBeAskedForWhileLocked) {
    BattleTutorialsConfig config;
    // The second half of the test changes the flag alone, so the flag is what decides whether
    // Validate throws for this hero.
    config.SelectHeroItems.push_back(
        {.Condition = &Content::Load<Condition>("balance/story/battle-conditions/SecondLevel"),
         .Info = {.Name = Zezeziv, .ActivateIfLocked = true}});
    EXPECT_THROW(config.Validate(), Error);
    config.SelectHeroItems.back().Info.ActivateIfLocked = false;
    EXPECT_NO_THROW(config.Validate());
}

// The opening's third level shows a hand on the menu's start button, and no other level does.
TEST_F(SelectHeroTutorialTest, TheOpeningsThirdLevelPointsAtStart) {
    EnterBattle({Zezeziv}, 0);
    // The menu state is entered and left by hand for each level, without going through the states
    // manager. Index 0 is the case without a hand.
    for (const int level : {0, MenuState::HandLevelIndex}) {
        Get<BattleLevelsProgression>().SetLevel(level);
        auto& menu = Get<MenuState>();
        menu.Enter(nullptr);
        const auto& panel = *Get<UIFactory>().FindItem<MenuPanel>();
        const Object* hand = panel.Owner().Find("Finger");
        EXPECT_EQ(hand != nullptr, level == MenuState::HandLevelIndex) << level;
        menu.Exit(nullptr);
        // Gives the menu just left time to go before the next pass enters it and looks for its
        // panel again.
        Play("wait 0.1");
    }
}

} // namespace
} // namespace greenhold::battle
