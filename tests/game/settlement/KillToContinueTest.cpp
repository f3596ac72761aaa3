#include "game/settlement/cutscenes/KillToContinue.h"

#include "engine/ui/Widget.h"
#include "game/settlement/combat/Destructible.h"
#include "support/EngineTest.h"

namespace greenhold::settlement {
namespace {

using KillToContinueTest = EngineTest;

// The fight's wait goes on once every listed enemy is dead; its hint fades out while the player hits, comes back after
// a second without a hit, and stays as it is once the wait is met.
TEST_F(KillToContinueTest, TheWaitGoesOnWhenAllAreDeadAndItsHintFadesWhileThePlayerHits) {
    Object& root = Spawn(R"(
children:
  A: {CommonDestructibleGameObject: {maxHealth: 10}}
  B: {CommonDestructibleGameObject: {maxHealth: 10}}
  Hint: {active: false, CanvasGroup: {alpha: 1}}
  Flag: {settlement::KillToContinue: {enemies: [A, B], tutorial: Hint}}
)");
    auto& flag = root.Find("Flag")->Require<KillToContinue>();
    auto& hint = root.Find("Hint")->Require<CanvasGroup>();
    Destructible& a = *root.Find("A")->Require<CommonDestructibleGameObject>().GetDestructible();
    Destructible& b = *root.Find("B")->Require<CommonDestructibleGameObject>().GetDestructible();
    Step();
    flag.SetActive(true);
    EXPECT_TRUE(hint.Owner().IsActive());

    a.Hit(4, DamageType::PlayerTap, {});
    Play(0.1f);
    EXPECT_NEAR(hint.Alpha, 0.5f, 0.05f);
    Play(0.2f);
    EXPECT_FLOAT_EQ(hint.Alpha, 0);
    Play(1.2f);
    EXPECT_GT(hint.Alpha, 0.3f);
    a.Hit(10, DamageType::PlayerTap, {});
    Step();
    EXPECT_FALSE(flag.Flag);

    b.Hit(10, DamageType::PlayerTap, {});
    Step();
    EXPECT_TRUE(flag.Flag);
    const float kept = hint.Alpha;
    Play(1);
    EXPECT_FLOAT_EQ(hint.Alpha, kept);
}

} // namespace
} // namespace greenhold::settlement
