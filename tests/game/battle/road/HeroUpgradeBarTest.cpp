/*
 * Follows one named hero's upgrade through the running game, from the marks on his health bar to
 * his aim in the boss fight. SetUp reaches the battle through the menus, so services and views
 * come from the game's own scenes.
 */
#include "game/battle/combat/HealthBars.h"
#include "game/battle/combat/Shooting.h"
#include "game/battle/run/GameStatesManager.h"
#include "game/battle/squad/Hero.h"
#include "game/battle/squad/HeroUpgradeView.h"
#include "game/battle/squad/HeroesFactory.h"
#include "game/battle/squad/HeroesUpgrade.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "support/GameTest.h"

namespace greenhold::battle {
namespace {

// The first level's run with Zezeziv alone, as the battle scene puts it together.
class HeroUpgradeBar : public GameTest {
protected:
    void SetUp() override {
        Enter("Main");
        Get<BattleLevelsProgression>().SetLevel(0);
        SetOutFromRoad();
        Play(
            "tap Cards/Scroller/Content/Zezeziv\n"
            " tap SquadBuildingPanel/StartButton\n wait 1.2");
    }

    // Null has two meanings: the unit has no health bar, or its bar carries no marks. The test
    // tells them apart by asking the tracker for the bar as well.
    HeroUpgradeView* ViewOf(Hero& unit) {
        HealthView* bar = Get<HealthTracker>().ViewOf(*unit.Health);
        return bar ? bar->Owner().Get<HeroUpgradeView>() : nullptr;
    }
};

TEST_F(HeroUpgradeBar, ANamedHeroWearsTheMarksAndUpgradedInTheBossFightAimsByHimself) {
    HeroesFactory& factory = Get<HeroesFactory>();
    Hero& hero = *factory.Squad()->GetHeroByName(HeroName::Zezeziv);
    HeroUpgradeView* view = ViewOf(hero);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Owner().IsWithin(*Get<HealthTracker>().Container()));
    Hero* soldier = factory.CreateDefaultUnit();
    ASSERT_NE(soldier, nullptr);
    EXPECT_NE(Get<HealthTracker>().ViewOf(*soldier->Health), nullptr);
    EXPECT_EQ(ViewOf(*soldier), nullptr);

    // Marks are counted from 0, so one point lights mark 0 and the two added later light mark 2.
    hero.UpgradeProgression->Increment(1);
    EXPECT_TRUE(view->IsPointActivated(0));
    EXPECT_FALSE(view->IsPointActivated(1));
    EXPECT_NE(hero.Shooting->Aiming(), ShootingAiming::AutoAim);
    // The fight starts before the last points arrive, because the upgrade they complete turns on
    // self-aiming in a boss fight.
    Get<GameStatesManager>().StartBossFight();
    hero.UpgradeProgression->Increment(2);
    EXPECT_TRUE(view->IsPointActivated(2));
    EXPECT_EQ(hero.Shooting->Aiming(), ShootingAiming::AutoAim);
}

} // namespace
} // namespace greenhold::battle
