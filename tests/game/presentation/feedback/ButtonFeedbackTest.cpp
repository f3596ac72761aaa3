/*
 * Sends clicks to a button built from the common template and checks the sound and the change of
 * scale that follow. A click goes from the button through ButtonFeedback, which is initialised
 * before the button is spawned, to Feedbacks, which plays the clip.
 */
#include "game/presentation/feedback/ButtonFeedback.h"

#include "engine/ui/Button.h"
#include "game/presentation/feedback/Feedbacks.h"
#include "support/EngineTest.h"

namespace greenhold {
namespace {

using ButtonFeedbackTest = EngineTest;

TEST_F(ButtonFeedbackTest, AClickedButtonShrinksSpringsBackAndIsHeard) {
    AndroidVibrations vibrations;
    Feedbacks feedbacks(Content::Load<FeedbacksList>("balance/feedback/FeedbacksList"), vibrations, nullptr);
    ButtonFeedback feedback(Content::Load<ButtonEvents>("balance/feedback/ButtonEvents"), feedbacks);
    feedback.Initialize();
    Object& object = Spawn("{like: templates/ui/button-base, ButtonClickHandler: {isHardClick: true}}");
    auto& button = object.Require<Button>();

    button.Interactable = false;
    button.OnPointerClick({});
    EXPECT_EQ(FindComponent<AudioSource>(), nullptr);

    button.Interactable = true;
    button.OnPointerClick({});
    EXPECT_EQ(FindComponent<AudioSource>()->Clip->Path(), "sounds/ui/hard-click");
    Play(0.15f);

    // A second click starts over, and a paused game does not hold the button down.
    button.OnPointerClick({});
    Time::SetScale(0);
    // The new click puts the scale back to 1 at once. With time stopped, it is then about 0.75
    // after 0.1 seconds and exactly 1 again after 0.22.
    EXPECT_EQ(object.LocalScale().x, 1);
    Play(0.1f);
    EXPECT_NEAR(object.LocalScale().x, 0.75f, 0.01f);
    Play(0.12f);
    EXPECT_EQ(object.LocalScale().x, 1);
}

} // namespace
} // namespace greenhold
