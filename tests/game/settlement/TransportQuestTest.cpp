#include "engine/assets/Content.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/economy/estates/Estate.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/specials/TransportQuest.h"
#include "support/GameTest.h"

namespace greenhold::settlement {
namespace {

class TransportQuest : public GameTest {
protected:
    void Build(int part) {
        Get<LevelEstates>().Buy(Content::Load<Estate>("balance/estates/all/TRANSPORT_PART_" + std::to_string(part)));
    }
};

TEST_F(TransportQuest, ItFollowsThePartsBuiltAndOnceTheCamperIsWholePointsAtTheWayOut) {
    Enter("Main");
    // The camp stands, so the build menu's first lesson is over.
    Get<LevelEstates>().Buy(Content::Load<Estate>("balance/estates/all/CAMPFIRE_1"));
    // Parts built before the quest begins count in it.
    for (int part = 1; part <= 5; ++part) Build(part);
    Play("wait 3");
    DismissNewFeatures();
    Play("wait 1\n expect hidden mission-panel");
    ASSERT_TRUE(Get<GameObserversUpdater>().IsHappened(
        Content::Load<GameObserver>("balance/triggers/construction/CarPartBuilt5")));
    Get<GameObserversUpdater>().Shoot(Content::Load<GameObserver>("balance/triggers/specials/RustyKeysFound"));
    Play(
        "until visible mission-panel within 3\n wait 1\n tap mission-panel\n"
        "until text SpecialCharacterQuestButton \"5/6\" within 3");

    // A start with the quest under way shows no panel, only the parts built so far.
    Play(
        "restart\n until scene Main within 60\n wait 2\n expect hidden mission-panel\n"
        "until text SpecialCharacterQuestButton \"5/6\" within 3");
    EXPECT_EQ(Get<TransportQuestSystem>().Progress().Min, 5);

    Build(6);
    Play(
        "until visible mission-panel/Progress within 3\n wait 1\n"
        "expect text mission-panel/Progress/Label \"6/6\"\n expect visible mission-panel/CarHint\n"
        "tap mission-panel\n until text SpecialCharacterQuestButton \"6/6\" within 3\n"
        "tap SpecialCharacterQuestButton\n wait 0.3\n expect hidden TutorialHand\n"
        "until visible TutorialHand within 1\n expect visible CraftWindow/TravelButton\n"
        "tap CraftWindow/CloseButton\n until hidden CraftWindow");

    // While the site is busy the button does nothing.
    Get<ConstructionSite>().StartConstruction(
        dynamic_cast<ConstructableEstateRecord&>(Get<LevelEstates>().GetLeadRecord(EstateGroup::STONE_STORAGE)));
    Play("wait 1\n tap SpecialCharacterQuestButton\n wait 1\n expect hidden CraftWindow");
}

} // namespace
} // namespace greenhold::settlement
