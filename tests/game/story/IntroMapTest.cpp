/*
 * Walks the intro map from its opening chat to the tap on a camp that leads into battle. The map's
 * states run in order: `DialogueState` while the chat is open, `MapInteractionState` once it has
 * closed, and `TransitionState` after the camp is tapped. The tests enter the scene, drive the
 * runner and the map point directly, and read the level progression to see what was counted and
 * when.
 */
#include "engine/assets/Content.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/presentation/widgets/MapWidgets.h"
#include "game/story/IntroMap.h"
#include "support/GameTest.h"

namespace greenhold {
namespace {

struct IntroMapTest : GameTest {
    IntroMap& Map() { return Get<IntroMap>(); }
    DialogueRunner& Runner() { return Get<DialogueRunner>(); }
    IntroMapPanel& Panel() { return Get<IntroMapPanel>(); }
    IntroMapStatesSequence& States() { return Get<IntroMapStatesSequence>(); }
    // Throws when the path leads nowhere, so a renamed object fails the test with its path instead
    // of crashing on a null pointer.
    Object& Find(std::string_view path) {
        Object* found = Global<World>().ActiveScene().Root().Find(path);
        if (!found) throw Error("no {} in the intro map", path);
        return *found;
    }
};

TEST_F(IntroMapTest, BeforeTheFirstLevelTheMapTellsTheFirstChatAndPointsAtTheFirstCamp) {
    Enter("IntroMap");
    ASSERT_EQ(Get<BattleLevelsProgression>().CurrentLevelIndex(), 0);
    Play("wait 0.2");
    // Compares addresses, which works because loading the same path again gives the same object.
    EXPECT_EQ(&Runner().CurrentPhrasesSequence(), &Content::Load<DialoguePhrasesSequence>("balance/story/intro-map-1"));
    EXPECT_EQ(&Map().CurrentPoint(), &Find("Points/First").Require<MapInterestPoint>());
    EXPECT_TRUE(Find("Points/First/Glow").IsActiveInHierarchy());
    // The hero stands 30 units short of the camp along z.
    EXPECT_NEAR(Find("Hero").Position().z, Find("Points/First").Position().z - 30, 0.01f);
    EXPECT_TRUE(dynamic_cast<DialogueState*>(States().Current()));
    EXPECT_EQ(Panel().Views().size(), 1u);
}

TEST_F(IntroMapTest, TheRowsAlternateATapHurriesAndTheLastTapClosesTheChat) {
    Enter("IntroMap");
    Play("wait 1");
    DialogueView& first = Panel().CurrentView();
    EXPECT_EQ(first.Direction(), 1);
    // Still typing after a second, which is what gives the tap below something to hurry.
    EXPECT_LT(first.MessageText().VisibleCharacters, first.MessageText().CharacterCount());
    EXPECT_FALSE(Panel().SkipButton().Owner().IsActive());
    Runner().HandleClickUp();
    Play("wait 0.05");
    EXPECT_GE(first.MessageText().VisibleCharacters, first.MessageText().CharacterCount());
    Play("wait 1");
    EXPECT_TRUE(Panel().SkipButton().Owner().IsActive());
    ASSERT_GE(Panel().Views().size(), 2u);
    EXPECT_EQ(Panel().Views()[1]->Direction(), -1);

    Play("until text Chat \"ELDER MARA\" within 1");
    // Each tap either finishes a phrase or cuts a pause short. The state is checked before each
    // tap, so the loop stops at `Loading` and leaves the closing tap to the code below. Twenty
    // rounds of half a second bound it at ten seconds.
    for (int i = 0; i < 20 && Runner().State() != DialogueStatus::Loading; ++i) {
        Runner().HandleClickUp();
        Play("wait 0.5");
    }
    ASSERT_EQ(Panel().Views().size(), 3u);
    // All three rows are told, yet the map stays in its dialogue state until one more tap.
    EXPECT_TRUE(dynamic_cast<DialogueState*>(States().Current()));
    Runner().HandleClickUp();
    Play("wait 1");
    EXPECT_TRUE(dynamic_cast<MapInteractionState*>(States().Current()));
    EXPECT_FALSE(Find("Interface/Chat").IsActive());
}

TEST_F(IntroMapTest, TheTapOnTheCampCountsTheChatAtOnceAndASecondTapDoesNothing) {
    Enter("IntroMap");
    Play("wait 0.2");
    Runner().SkipDialogue();
    Play("wait 1");
    ASSERT_TRUE(dynamic_cast<MapInteractionState*>(States().Current()));
    // Read after the chat has closed, so the increase checked below can come only from the tap on
    // the camp and not from the end of the chat.
    const int before = Get<BattleLevelsProgression>().CurrentDialogueIndex();
    MapInterestPoint& point = Map().CurrentPoint();
    point.HandleClick();
    EXPECT_TRUE(dynamic_cast<TransitionState*>(States().Current()));
    EXPECT_EQ(Get<BattleLevelsProgression>().CurrentDialogueIndex(), before + 1);
    // The map is already in transition, so this tap must not count the chat a second time.
    point.HandleClick();
    EXPECT_EQ(Get<BattleLevelsProgression>().CurrentDialogueIndex(), before + 1);
    // The scene switch has not begun at this point: the chat is counted before the switch, not as
    // a result of it.
    EXPECT_FALSE(Get<ScenesSwitcher>().IsSwitching());
    Play("until scene New_Battle within 10");
}

// The developer panel opens the map in a game far past the intro's levels: the map plays the intro's own levels from
// its first, and setting out for a battle there moves the intro on and leaves the campaign where it stood.
TEST_F(IntroMapTest, PastTheIntroTheMapPlaysTheIntrosOwnLevelsAndLeavesTheCampaignAlone) {
    Enter("Main");
    // Level 28 stands for a campaign long past the intro; it must read the same after each visit
    // to the map.
    Get<BattleLevelsProgression>().SetLevel(28);
    Play("cheat intro-map\n until scene IntroMap within 20\n wait 0.2");
    EXPECT_EQ(Map().LevelIndex(), 0);
    EXPECT_EQ(&Runner().CurrentPhrasesSequence(), &Content::Load<DialoguePhrasesSequence>("balance/story/intro-map-1"));
    EXPECT_EQ(&Map().CurrentPoint(), &Find("Points/First").Require<MapInterestPoint>());
    EXPECT_EQ(Map().GetTargetScene(), "New_Battle");
    Runner().SkipDialogue();
    Play("wait 1");
    Map().CurrentPoint().HandleClick();
    EXPECT_EQ(Get<BattleLevelsProgression>().CurrentLevelIndex(), 28);
    // The intro keeps its own level count, and the tap has moved it from 0 to 1 before the battle
    // scene has even loaded.
    EXPECT_EQ(Map().LevelIndex(), 1);
    Play("until scene New_Battle within 20");
    // The next visit offers the crowd run.
    Play("cheat intro-map\n until scene IntroMap within 20\n wait 0.2");
    EXPECT_EQ(Map().GetTargetScene(), "CrowdGame");
    EXPECT_EQ(Get<BattleLevelsProgression>().CurrentLevelIndex(), 28);
}

} // namespace
} // namespace greenhold
