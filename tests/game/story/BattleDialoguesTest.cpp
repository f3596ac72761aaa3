#include "game/story/BattleDialogues.h"

#include "engine/assets/Content.h"
#include "game/campaign/Conditions.h"
#include "game/core/saves/ISaveLoad.h"
#include "support/GameTest.h"

namespace greenhold {
namespace {

// Says what the test sets it to.
struct Fixed : Condition {
    struct Read : ConditionCheck {
        explicit Read(const Fixed& condition) : Condition(condition) {}
        bool IsTrue() const override { return Condition.Value; }

        const Fixed& Condition;
    };

    std::unique_ptr<ConditionCheck> Check(Container&) const override { return std::make_unique<Read>(*this); }

    bool Value = true;
};

using BattleDialoguesTest = GameTest;

// The first due chat in the list's order is told, once; a chat whose condition does not hold waits for it, and
// `Complete` marks whatever is due at that moment.
TEST_F(BattleDialoguesTest, TheFirstUntoldChatWhoseConditionHoldsIsDueAndIsToldOnce) {
    Play("until scene Main");
    ISaveLoad& saves = Get<ISaveLoad>();
    const auto& road = Content::Load<DialoguePhrasesSequence>("balance/story/battle-second-road");
    const auto& tower = Content::Load<DialoguePhrasesSequence>("balance/story/tower-chat");
    Fixed first;
    Fixed second;
    BattleDialoguesConfig config;
    config.Items = {{&first, &road}, {&second, &tower}};
    const ConditionsCollection none;
    ConditionsState conditions(none, Get<Container>());
    DialogueProgression progression(config, saves, conditions);

    EXPECT_EQ(progression.TryFindCurrent(), &road);
    first.Value = false;
    EXPECT_EQ(progression.TryFindCurrent(), &tower);
    progression.Complete();
    EXPECT_TRUE(saves.HasKey("tower-chat"));
    EXPECT_FALSE(saves.HasKey("battle-second-road"));
    first.Value = true;
    EXPECT_EQ(progression.TryFindCurrent(), &road);
    progression.Complete();
    EXPECT_EQ(progression.TryFindCurrent(), nullptr);
    EXPECT_EQ(saves.Load("battle-second-road", 0), 1);
}

// Before the second battle Cowghoul and Zezeziv talk, and squad building comes only once the chat has closed; the
// next time the squad goes straight to it.
TEST_F(BattleDialoguesTest, TheSecondBattleOpensWithItsChatOnce) {
    Play("until scene Main\n cheat battle-set-level 2\n restart\n until scene Main within 60\n wait 2");
    DismissNewFeatures();
    FollowChestWalkthrough();
    SetOutFromRoad();
    Play(
        " until visible \"COWGHOUL\" within 5\n expect hidden SquadBuildingPanel\n"
        " until visible Skip within 8\n wait 0.5\n tap Skip\n until visible SquadBuildingPanel within 5\n"
        " expect save SaveFile battle-second-road == 1\n"
        " tap SquadBuildingPanel/MenuButton\n until scene Main within 30\n wait 1");
    SetOutFromRoad();
    Play(" wait 1\n expect visible SquadBuildingPanel\n expect hidden Skip");
}

} // namespace
} // namespace greenhold
