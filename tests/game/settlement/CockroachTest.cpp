/*
 * Kills one enemy outright and follows its puddle, which starts as a hidden child of the body but
 * outlives it.
 */
#include "engine/assets/Content.h"
#include "game/settlement/defence/enemies/EnemiesFactory.h"
#include "support/GameTest.h"

namespace greenhold::settlement {
namespace {

using CockroachTest = GameTest;

TEST_F(CockroachTest, ADeadCockroachLeavesAPuddleThatSpreadsLiesThereAndDriesUp) {
    Enter("Main");
    const auto& data = Content::Load<EnemyData>("balance/defence/enemies/raid-kinds/cockroach");
    Task<Ref<Enemy>> made = Get<EnemiesFactory>().Create(&data, {12, 0, 6}, NoRotation);
    Play("wait 0.1");
    // Creation is a task, and its result may be read only once it is done.
    ASSERT_TRUE(made.IsDone());
    Ref<Enemy> cockroach = made.Result();
    ASSERT_TRUE(cockroach);
    // Found while the cockroach is alive, because the body can no longer be searched once it is
    // gone.
    Ref<Object> puddle = cockroach->Owner().Find("Puddle");
    ASSERT_TRUE(puddle);
    EXPECT_FALSE(puddle->IsActiveInHierarchy());

    cockroach->Hit(1000, DamageType::PlayerTap, {});
    Play("wait 1.1");
    ASSERT_TRUE(puddle);
    EXPECT_TRUE(puddle->IsActiveInHierarchy());
    EXPECT_NEAR(puddle->Position().x, 12, 0.01f) << "where it died";
    EXPECT_NEAR(puddle->LocalScale().x, 1, 0.01f);
    // The body sinks and goes; the puddle stays on the ground until it has dried.
    Play("wait 5");
    EXPECT_FALSE(cockroach);
    ASSERT_TRUE(puddle);
    EXPECT_NEAR(puddle->Position().y, 0.01f, 0.05f);
    // Brings the time since the hit to about 7.3 s, by when the puddle has dried and been
    // destroyed.
    Play("wait 1.2");
    EXPECT_FALSE(puddle);
}

} // namespace
} // namespace greenhold::settlement
