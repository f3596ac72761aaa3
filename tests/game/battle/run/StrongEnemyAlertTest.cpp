/*
 * Plays real scene changes to check when the boss warning appears. Each test picks a level, enters
 * the battle, raises the factory's creation event with a grade and then looks for the alert's view
 * in the UI.
 */
#include "game/battle/levels/EnemiesFactory.h"
#include "game/battle/run/StrongEnemyAlert.h"
#include "game/battle/ui/UIFactory.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "support/GameTest.h"

namespace greenhold::battle {
namespace {

class StrongEnemyAlertTest : public GameTest {
protected:
    // The fifth level's reward names elites, the tenth's a boss.
    void EnterBattle(int levelIndex) {
        // Only the first call starts the game in Main; a later one relies on Home() having
        // returned there.
        if (!std::exchange(_started, true)) Enter("Main");
        Get<BattleLevelsProgression>().SetLevel(levelIndex);
        Get<ScenesSwitcher>().FromMainToBattle();
        Play("until scene New_Battle within 30");
    }
    void Comes(EnemyPowerType grade) {
        // Raised by hand, so the grade alone decides the outcome and no enemy has to be spawned.
        Get<EnemiesFactory>().Created.Raise(grade);
        Play("wait 0.1");
    }
    bool Shows() { return Get<UIFactory>().FindItem<StrongEnemyAlertView>() != nullptr; }
    void Home() {
        Get<ScenesSwitcher>().FromBattleToMain();
        Play("until scene Main within 30");
    }

    bool _started = false;
};

TEST_F(StrongEnemyAlertTest, ABossLevelWarnsAtItsFirstBossOnceABattleAndAgainOnTheNextVisit) {
    // Level indices count from zero, so 9 is the tenth level.
    EnterBattle(9);
    EXPECT_TRUE(Get<StrongEnemyAlert>().IsTracking());
    Comes(EnemyPowerType::Common);
    Comes(EnemyPowerType::Elite);
    EXPECT_FALSE(Shows());
    Comes(EnemyPowerType::Boss);
    EXPECT_TRUE(Shows());
    Play("wait 3");
    EXPECT_FALSE(Shows()) << "it bows out by itself";
    Comes(EnemyPowerType::Boss);
    EXPECT_FALSE(Shows());

    Home();
    EnterBattle(9);
    EXPECT_TRUE(Get<StrongEnemyAlert>().IsTracking());
    Comes(EnemyPowerType::Boss);
    EXPECT_TRUE(Shows());
}

TEST_F(StrongEnemyAlertTest, AnEliteLevelNeverWarns) {
    EnterBattle(4);
    EXPECT_FALSE(Get<StrongEnemyAlert>().IsTracking());
    // Even a boss shows nothing here, because the level itself turned tracking off.
    for (const EnemyPowerType grade : {EnemyPowerType::Elite, EnemyPowerType::Boss}) Comes(grade);
    EXPECT_FALSE(Shows());
}

} // namespace
} // namespace greenhold::battle
