#include "game/battle/enemies/Enemy.h"
#include "game/battle/levels/EnemiesFactory.h"
#include "support/GameTest.h"

namespace greenhold::battle {
namespace {

class WeaponsCheckTest : public GameTest {};

// Seven come at once, and then one at a time, each at the far end.
TEST_F(WeaponsCheckTest, TheEnemiesComeSevenAtOnceAndThenOneAtTheFarEnd) {
    Enter("Main");
    Play("developer-mode\n restart\n until scene Main within 40\n cheat scene-WeaponsCheck\n until scene WeaponsCheck");
    const auto positions = [this] {
        std::vector<float> z;
        for (const Enemy* enemy : Get<EnemiesFactory>().Enemies()) z.push_back(enemy->Position().z);
        return z;
    };
    const std::vector<float> first = positions();
    EXPECT_EQ(first.size(), 7);
    EXPECT_EQ(std::ranges::count_if(first, [](float z) { return z > 70; }), 1);
    // They walk towards the squad, so that the one at the far end is the one that has just come.
    Play("wait 1.6");
    EXPECT_EQ(std::ranges::count_if(positions(), [](float z) { return z > 65; }), 1);
}

} // namespace
} // namespace greenhold::battle
