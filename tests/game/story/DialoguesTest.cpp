/*
 * Plays a chat panel through typing, taps, pauses and closing, and checks its row sizes and
 * background shading. `Open` builds a panel with a sequence but leaves it idle until `Activate`;
 * phrases then print one after another, and after the last one the chat stays in `Loading` until a
 * tap closes it. Two smaller groups check upper-casing of accented text and the binder that keeps
 * interface objects over world objects.
 */
#include "engine/base/Strings.h"
#include "engine/base/Time.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/presentation/widgets/ScreenToWorldUIBinder.h"
#include "game/story/Dialogues.h"
#include "support/EngineTest.h"

namespace greenhold {
namespace {

using testing::ElementsAre;
using testing::Pointwise;

struct DialoguesTest : EngineTest {
    // Three phrases: the elder, the scout, the elder; the last has no text of its own in any language.
    DialogueActivator& Open(int phrases = 3) {
        Object& panel = Spawn("{like: templates/story/dialogue-panel}");
        _sequence = std::make_unique<DialoguePhrasesSequence>();
        std::vector<DialoguePhrase> items;
        // Even phrases go to the elder and odd ones to the scout. Phrase 2 gets an unknown key, so
        // it has to fall back on its own text, which starts with a line break to be trimmed.
        for (int i = 0; i < phrases; ++i)
            items.push_back({&Content::Load<DialogueSpeaker>(i % 2 ? "balance/story/scout" : "balance/story/elder"),
                             i == 2 ? "no_such_phrase" : "intro_map_1_1", i == 2 ? "\r\nWe go at dawn." : ""});
        _sequence->SetItems(std::move(items));
        auto& activator = panel.Require<DialogueActivator>();
        activator.SetDialogue(*_sequence);
        Step();
        return activator;
    }
    DialoguePanel& Panel(DialogueActivator& activator) { return activator.Owner().Require<DialoguePanel>(); }
    // Steps until the phrase is fully typed, or the frames run out.
    int FramesToType(DialogueActivator& activator, int limit = 600) {
        for (int frame = 1; frame <= limit; ++frame) {
            Step();
            if (activator.State() == DialogueStatus::Finished || activator.State() == DialogueStatus::Loading)
                return frame;
        }
        return -1;
    }

    // The fixture owns the sequence so that it outlives `Open`, whose activator is handed a
    // reference to it. Calling `Open` again destroys the previous sequence.
    std::unique_ptr<DialoguePhrasesSequence> _sequence;
};

TEST_F(DialoguesTest, RowsAlternateSidesTypeAtThirtyASecondAndWaitForTheClosingTap) {
    DialogueActivator& dialogue = Open();
    DialoguePanel& panel = Panel(dialogue);
    dialogue.Activate();
    Play(0.5f);
    ASSERT_EQ(dialogue.State(), DialogueStatus::Printing);
    const Text& first = panel.CurrentView().MessageText();
    const int length = first.CharacterCount();
    // The count is taken after half a second, so the panel's opening does not blur the typing rate
    // measured over the next full second.
    const int shownAfterHalfASecond = first.VisibleCharacters;
    Play(1);
    // Two frames a character at 60 frames a second.
    EXPECT_NEAR(first.VisibleCharacters - shownAfterHalfASecond, 30, 1);
    EXPECT_FALSE(panel.SkipButton()->Owner().IsActive());
    // Enough time to type the whole phrase at thirty characters a second, plus a second to spare:
    // 60 characters would get 3 seconds.
    Play(length / 30.f + 1);
    EXPECT_TRUE(panel.SkipButton()->Owner().IsActive());

    // The loop is capped at 40 rounds of half a second, so a chat that gets stuck fails the size
    // check below instead of hanging the test.
    for (int i = 0; i < 40 && panel.Views().size() < 3; ++i) Play(0.5f);
    Play(8);
    ASSERT_EQ(panel.Views().size(), 3u);
    std::vector<int> sides;
    for (const Ref<DialogueView>& view : panel.Views()) sides.push_back(view->Direction());
    EXPECT_THAT(sides, ElementsAre(1, -1, 1));
    // The last phrase's key has no text, so its own shows, without the line break it starts with.
    EXPECT_EQ(panel.CurrentView().MessageText().GetText(), "We go at dawn.");
    EXPECT_EQ(dialogue.State(), DialogueStatus::Loading);
    // No amount of waiting closes the chat here; three idle seconds leave it open, and the tap
    // below is what ends it.
    Play(3);
    EXPECT_FALSE(dialogue.IsFinished());

    dialogue.HandleClickUp();
    Play(1.2f);
    EXPECT_TRUE(dialogue.IsFinished());
}

TEST_F(DialoguesTest, ATapPrintsThePhraseAtOnceAndSkipsThePause) {
    DialogueActivator& dialogue = Open();
    DialoguePanel& panel = Panel(dialogue);
    dialogue.Activate();
    Play(0.6f);
    ASSERT_EQ(dialogue.State(), DialogueStatus::Printing);
    dialogue.HandleClickUp();
    Step(2);
    // The visible count may go past the length of the text once a phrase is shown whole, so this
    // must not be an equality.
    EXPECT_GE(panel.CurrentView().MessageText().VisibleCharacters, panel.CurrentView().MessageText().CharacterCount());
    // The next row starts within a few frames instead of after the 0.75 s pause.
    Step(3);
    EXPECT_EQ(panel.Views().size(), 2u);
}

TEST_F(DialoguesTest, TheChatPlaysOnRealTimeWhileTheGameIsPaused) {
    // With the scale at zero, anything run on game time would stand still, so reaching `Loading`
    // shows that typing follows real time.
    Time::SetScale(0);
    DialogueActivator& dialogue = Open(1);
    dialogue.Activate();
    Play(4);
    EXPECT_EQ(dialogue.State(), DialogueStatus::Loading);
    dialogue.HandleClickUp();
    Play(1.2f);
    EXPECT_TRUE(dialogue.IsFinished());
    // The scale is shared by the whole process and has to be put back. The checks above are
    // `EXPECT`, which carry on after a failure, so this line is still reached.
    Time::SetScale(1);
}

TEST_F(DialoguesTest, TheSkipButtonIsClickableOnlyAfterItsPopInAndClosesTheChat) {
    DialogueActivator& dialogue = Open();
    DialoguePanel& panel = Panel(dialogue);
    dialogue.Activate();
    while (!panel.SkipButton()->Owner().IsActive()) Step();
    // The button becomes active before it can be clicked; its pop-in has to end first, which 0.4
    // seconds covers.
    EXPECT_FALSE(panel.SkipButton()->Interactable);
    Play(0.4f);
    EXPECT_TRUE(panel.SkipButton()->Interactable);
    // The click comes after the first phrase, so it closes the chat with the later phrases still
    // untold.
    panel.SkipButton()->Click();
    Play(1.2f);
    EXPECT_TRUE(dialogue.IsFinished());
    EXPECT_FALSE(panel.SkipButton()->Owner().IsActive());
}

TEST_F(DialoguesTest, ALongerChatDarkensFurtherDown) {
    DialogueActivator& dialogue = Open();
    const DialoguePanel& panel = Panel(dialogue);
    struct Case {
        int Phrases;
        float SecondKey;
    };
    // The expected times fit (7 - phrases) / 6, held to at most 0.5: three phrases would give 0.67
    // and are cut to 0.5, four give 0.5, five give 1/3 and six give 1/6.
    for (const Case& each : {Case{3, 0.5f}, Case{4, 0.5f}, Case{5, 1 / 3.f}, Case{6, 1 / 6.f}}) {
        const std::vector<GradientAlphaKey> keys = panel.ShapedAlphaKeys(each.Phrases);
        ASSERT_EQ(keys.size(), 3u) << each.Phrases;
        EXPECT_NEAR(keys[1].Time, each.SecondKey, 1e-5f) << each.Phrases;
        EXPECT_EQ(keys[1].Alpha, 0);
    }
    // At seven phrases the same rule reaches zero, so the transparent middle key is gone and the
    // shade is even from end to end.
    const std::vector<GradientAlphaKey> full = panel.ShapedAlphaKeys(7);
    ASSERT_EQ(full.size(), 2u);
    EXPECT_EQ(full[0].Time, 0);
    EXPECT_EQ(full[0].Alpha, full[1].Alpha);
}

TEST_F(DialoguesTest, ARowIsAtLeastItsMinimumAndElseItsTextAndPadding) {
    DialogueActivator& dialogue = Open();
    // The row is made directly, without activating the chat. It takes the third phrase because
    // that text is short enough for the minimum height to decide.
    DialogueView& row = Panel(dialogue).CreateDialogueView(1, (*_sequence)[2]);
    Step();
    row.TryResizeTextContainer();
    EXPECT_EQ(row.Owner().Require<Rect>().Height(), DialogueView::MinHeight);
    row.MessageText().Owner().Require<Text>().SetText(
        std::string("a word that wraps ") +
        std::string("and wraps again ")
            .append("and again ")
            .append(std::string("over and over "))
            .append("until the bubble has grown to many lines of text, well past one row"));
    Step();
    row.TryResizeTextContainer();
    const Text& text = row.MessageText();
    // The preferred height depends on where the lines wrap, so it is asked for at the text's
    // current width; 80 is the padding added to it.
    EXPECT_NEAR(row.Owner().Require<Rect>().Height(), text.PreferredHeight(text.GetRect().Width()) + 80, 0.5f);
    EXPECT_GT(row.Owner().Require<Rect>().Height(), DialogueView::MinHeight);
}

TEST(StringsTest, CapitalsKeepTheirAccents) {
    // In Latin-1 most accented small letters sit 32 above their capitals. The division sign lies
    // in the same range without being a letter, and a blind shift would turn it into a
    // multiplication sign.
    EXPECT_EQ(ToUpper("Anciana Ñoña éxito ÷ x"), "ANCIANA ÑOÑA ÉXITO ÷ X");
}

struct BinderTest : EngineTest {};

TEST_F(BinderTest, FollowersArePlacedAtOnceSkipTheGoneAndOnlyLaterListenersSurviveANewBinder) {
    Spawn("{at: [0, 0, -10], Camera: {isMain: true}, CameraRig: {}}");
    Spawn("{at: [0, 0, -10], VirtualCamera: {}}");
    Step();
    int earlier = 0;
    CameraRig::Updated().Subscribe(&Own, [&] { ++earlier; });
    // Creating the binder drops the listeners subscribed before it, so `earlier` stays at zero
    // through the steps below while `later` counts.
    ScreenToWorldUIBinder binder;
    int later = 0;
    CameraRig::Updated().Subscribe(&Own, [&] { ++later; });

    Object& target = Spawn("{at: [1, 1, 0]}");
    Object& gone = Spawn("{at: [-1, 0, 0]}");
    Object& follower = Spawn("{}");
    Object& other = Spawn("{}");
    binder.Add(target, follower);
    // Checked before any step, since `Add` itself must place the follower rather than leave it for
    // the next camera update.
    EXPECT_NEAR(glm::distance(Vec2(follower.Position()), Vec2(Camera::Main()->WorldToScreenPoint(target.Position()))),
                0, 0.01f);
    binder.Add(gone, other);
    // The destroyed target stays registered, so the next update has to pass over it and still move
    // the follower of the living one.
    Destroy(gone);
    target.SetPosition({2, 1, 0});
    Step();
    EXPECT_NEAR(glm::distance(Vec2(follower.Position()), Vec2(Camera::Main()->WorldToScreenPoint({2, 1, 0}))), 0,
                0.01f);
    EXPECT_EQ(earlier, 0);
    EXPECT_GT(later, 0);
    // A target can be bound only once, even when the second follower is a different object.
    EXPECT_THROW(binder.Add(target, other), Error);
}

} // namespace
} // namespace greenhold
