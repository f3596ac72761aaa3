/*
 * Plays a chest opening in the settlement and checks the tutorial that points a hand at the free
 * additional card and then at the confirm button. Open builds the opening, loads it and taps
 * through to the summary, where the checks begin. The tutorial's mark is saved only when the extra
 * reward has been received, and from then on a summary is left as it is.
 */
#include "engine/assets/Content.h"
#include "engine/ui/Widget.h"
#include "game/battle/run/AdditionalCardTutorial.h"
#include "game/campaign/chests/AdditionalCardTutorialMark.h"
#include "game/campaign/chests/ChestRewardsDistributor.h"
#include "game/campaign/chests/OpenChestSequence.h"
#include "game/campaign/heroes/HeroesStorage.h"
#include "game/core/saves/ISaveLoad.h"
#include "support/GameTest.h"

namespace greenhold::battle {
namespace {

using enum HeroName;

// The battle's chest opening, shown over the settlement with two cards and, where asked, an additional one.
class AdditionalCardTutorialTest : public GameTest {
protected:
    void SetUp() override { Enter("Main"); }

    // Returns with the summary on screen. The two objects are fetched from the fresh instance
    // before Load, and a second call simply points them at the new one.
    OpenChestSequence& Open(bool withAdditional) {
        auto& creator = Get<ChestRewardCreator>();
        ChestOpening opening{.Rewards = {creator.CreateHeroReward(ChestRewardType::RareCard, Zezeziv, 2)},
                             .Finished = [this] { ++_finished; }};
        if (withAdditional) opening.Additional = creator.CreateHeroReward(ChestRewardType::RareCard, Zezeziv, 3);
        auto& made = Instantiate(Content::Load<Template>("templates/battle/chests/opening"));
        _sequence = made.Require<OpenChestSequence>();
        _tutorial = made.Require<GetAdditionalCardTutorial>();
        _sequence->Load(std::move(opening));
        Play("wait 0.1\n tap NextReward\n wait 2\n tap NextReward\n until visible ConfirmButton within 5");
        return *_sequence;
    }
    AllChestRewardsPanel& Summary() { return _sequence->Summary(); }
    bool TakesTouches(const Object& object) { return CanvasGroup::AllowsTouches(object); }
    // A mark that was never written reads as false.
    bool Saved() { return Get<ISaveLoad>().Load(AdditionalCardTutorialMark::SaveKey, false, SaveGroup::Tutorials); }
    // Reads through the hand, so a test must first make sure that there is one.
    float HandDistanceTo(const Object& target) {
        return Distance(_tutorial->Hand()->Owner().Position(), target.Position());
    }

    Ref<OpenChestSequence> _sequence;
    Ref<GetAdditionalCardTutorial> _tutorial;
    int _finished = 0;
};

TEST_F(AdditionalCardTutorialTest, TheFirstSummaryLeadsThroughTheFreeCardToConfirmOnce) {
    Open(true);
    Object& confirm = Summary().ConfirmButton().Owner();
    Play("wait 1.5");
    ASSERT_NE(_tutorial->Hand(), nullptr);
    Object& free = Summary().AdditionalCard()->GetFreeButton().Owner();
    EXPECT_TRUE(free.IsActiveInHierarchy());
    EXPECT_LT(HandDistanceTo(free), 1);
    EXPECT_FALSE(TakesTouches(confirm));
    // Taken before the tap, so the difference of 3 is the additional card's count alone, without
    // the 2 of the ordinary reward.
    const int cards = Get<HeroesStorage>().AllHeroes().At(Zezeziv)->CardsCount;

    Play("tap FreeButton\n wait 0.1");
    EXPECT_FALSE(_tutorial->Hand()->Owner().IsActive()) << "hidden while the card turns";
    // The tap by itself does not finish the tutorial: the card is still turning and its reward is
    // not yet received.
    EXPECT_FALSE(Saved());
    Play("wait 1.5");
    EXPECT_TRUE(Summary().AdditionalRewardReceived());
    EXPECT_EQ(Get<HeroesStorage>().AllHeroes().At(Zezeziv)->CardsCount, cards + 3);
    EXPECT_TRUE(Saved()) << "done once the extra reward is taken";
    EXPECT_LT(HandDistanceTo(confirm), 1);
    Play("tap ConfirmButton\n wait 0.1");
    EXPECT_EQ(_finished, 1);

    // Done for good: the next summary keeps its ad and nothing is locked.
    Destroy(_sequence->Owner());
    Open(true);
    // The same wait after which the hand was there the first time, so its absence now means that
    // the tutorial did not start.
    Play("wait 1.5");
    EXPECT_EQ(_tutorial->Hand(), nullptr);
    EXPECT_FALSE(Summary().AdditionalCard()->GetFreeButton().Owner().IsActive());
    EXPECT_TRUE(TakesTouches(Summary().ConfirmButton().Owner()));
}

TEST_F(AdditionalCardTutorialTest, ASummaryWithoutTheAdditionalCardIsLeftAlone) {
    Open(false);
    Play("wait 1.5");
    EXPECT_EQ(_tutorial->Hand(), nullptr);
    // Nothing was shown, so the tutorial stays open for a later summary that does have the card.
    EXPECT_FALSE(Saved());
    Play("tap ConfirmButton\n wait 0.1");
    EXPECT_EQ(_finished, 1);
}

} // namespace
} // namespace greenhold::battle
