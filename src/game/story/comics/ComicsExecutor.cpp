/*
 * Plays the comics pages in order as one cancellable routine, slide by slide, with pauses that a
 * touch can cut short. OnUpdate only raises a flag, which the pauses read and clear. The comics
 * end either on the last page, where a tap runs the finish action, or through the skip button,
 * which cancels the routine and runs that action at once. Both ways save the progress, and both
 * send the finish event only if the comics had not been finished before.
 */
#include "game/story/comics/ComicsExecutor.h"

#include "engine/async/Waits.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/analytics/CustomEvents.h"
#include "game/core/analytics/EventCreators.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/story/comics/CalendarComicsAnimation.h"
#include "game/story/comics/ComicsPage.h"

namespace greenhold {
namespace {

// The free wait, which the executor's own `Delay` hides inside its members.
PolledWait WaitFor(float seconds) {
    return Delay(seconds);
}

} // namespace

void ComicsAnimationSettings::Validate() const {
    if (ShowDuration < 0 || ShowUpDuration < 0 || DelayBetweenSlides < 0 || DelayBetweenPages < 0)
        throw Error("The comics' durations and delays cannot be negative");
}

void ComicsExecutor::Validate() const {
    if (!_settings || !_canvas) throw Error("The comics need their settings and their canvas");
}

void ComicsExecutor::OnCreate() {
    _finishAction = [this] { Continue(); };
    // Read once, before anything is saved: SaveFinished runs ahead of the check for the finish
    // event, which has to go by the state at the start.
    _isFinished = _progression->IsComicsFinished();
}

void ComicsExecutor::OnStart() {
    if (_skipButton) _skipButton->Clicked.Subscribe(this, [this] { Skip(); });
    _routine = Activate();
    if (!_isFinished) SendStartEvent();
}

// Runs before the page routine resumes in the same frame, so a touch of this frame already cuts its pause short.
void ComicsExecutor::OnUpdate() {
    const std::span<const Touch> touches = Global<Input>().Touches();
    if (!touches.empty() && touches.front().Phase == TouchPhase::Began) _speedUp = true;
}

Task<> ComicsExecutor::Activate() {
    const std::vector<ComicsPage*> pages = Owner().GetAllInChildren<ComicsPage>(Inactive::Include);
    // Inactive pages are gathered too, and all are hidden first, so that each appears only on its
    // turn.
    for (ComicsPage* page : pages) page->Owner().SetActive(false);
    const float scale = _canvas->LocalScale().x;

    for (int i = 0; i < std::ssize(pages); ++i) {
        ComicsPage& page = *pages[i];
        page.Show(scale);
        for (int j = 0; j < page.Count(); ++j) {
            co_await page.Animate(_settings, j);
            // A touch while the slide came in was for the slide.
            _speedUp = false;
            TryShowSkipButton(i, j);
            // No slide pause follows a page's last slide; the pause between pages comes there
            // instead.
            if (j < page.Count() - 1) co_await Delay(_settings->DelayBetweenSlides);
        }
        // This wait does not look at the touch flag, so a tap cannot shorten the calendar's drop.
        if (auto* calendar = page.Owner().Get<CalendarComicsAnimation>()) co_await WaitFor(calendar->Animate());
        SentStepFinished(i);

        if (i == std::ssize(pages) - 1) {
            // Comes before the finish is recorded, so that a late press of the button cannot
            // record it a second time.
            TryTurnOffSkipButton();
            SaveFinished();
            if (!_isFinished) SendFinishEvent();
            // The last page stays until a tap; what it then does is the action held now.
            Owner().GetOrAdd<EventTrigger>().SetClickHandler(this, [action = _finishAction] {
                if (action) action();
            });
            co_return;
        }
        // Forgets a touch made during the calendar's drop, which would otherwise end the coming
        // pause at once.
        _speedUp = false;
        co_await Delay(_settings->DelayBetweenPages);
        page.Hide();
    }
}

Task<> ComicsExecutor::Delay(float seconds) {
    // Ends at a touch or when the seconds run out, whichever is first. Clearing the flag
    // afterwards makes one touch shorten one pause only.
    co_await Until([this] { return _speedUp; }, seconds);
    _speedUp = false;
}

void ComicsExecutor::Skip() {
    if (_skipButton) _skipButton->Interactable = false;
    // Stopped before the finish is saved, so the routine cannot go on to its own ending and send
    // the event again.
    _routine.Cancel();
    SaveFinished();
    if (!_isFinished) SendFinishEvent();
    if (_finishAction) _finishAction();
}

void ComicsExecutor::Continue() {
    _switcher->SwitchWithTransitionScreen({Owner().GetScene().Name(), _switcher->GetActualMainGameplayScene()});
}

void ComicsExecutor::TryShowSkipButton(int page, int slide) {
    // Counted from 0: the button appears once the second slide of the first page is in, so a
    // single-slide first page leaves it as it was.
    if (_skipButton && page == 0 && slide == 1) _skipButton->Owner().SetActive(true);
}

void ComicsExecutor::TryTurnOffSkipButton() {
    if (!_skipButton) return;
    _skipButton->Interactable = false;
    _skipButton->Owner().SetActive(false);
}

void ComicsExecutor::SaveFinished() {
    _progression->FinishComics();
}

void ComicsExecutor::SendStartEvent() const {
    CustomEvents::SendEvent(BattleAnalyticEventsCreator::CreateStartComicsEventData());
}

void ComicsExecutor::SentStepFinished(int page) const {
    // Pages are reported from 1, so index 0 is sent as step 1, and a replay of finished comics
    // sends nothing.
    if (!_isFinished) CustomEvents::SendEvent(BattleAnalyticEventsCreator::CreateComicsStepFinishedEventData(page + 1));
}

void ComicsExecutor::SendFinishEvent() const {
    CustomEvents::SendEvent(BattleAnalyticEventsCreator::CreateFinishComicsEventData());
}

REGISTER(ComicsAnimationSettings);
REGISTER(ComicsExecutor);

} // namespace greenhold
