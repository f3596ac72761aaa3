/*
 * Leads the player through the free additional card by hand-pointed clicks. Run waits for the
 * panel to show, locks all of it against touches, then points at the free button and later at the
 * confirm button. PointAt lifts the lock for one button at a time. After the waits, references are
 * checked again, because the objects may be destroyed meanwhile.
 */
#include "game/battle/run/AdditionalCardTutorial.h"

#include <memory>

#include "engine/async/Waits.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "game/campaign/chests/AdditionalCardTutorialMark.h"
#include "game/campaign/chests/AllChestRewardsPanel.h"

namespace greenhold::battle {

REGISTER(GetAdditionalCardTutorial);

namespace {

void LockCanvasGroup(Object& object) {
    object.GetOrAdd<CanvasGroup>().BlocksRaycasts = false;
}

} // namespace

void GetAdditionalCardTutorial::OnStart() {
    if (!_mark || _mark->IsDone()) return;
    if (auto* panel = Owner().GetInChildren<AllChestRewardsPanel>(Inactive::Include)) Run(*panel);
}

Task<> GetAdditionalCardTutorial::Run(Ref<AllChestRewardsPanel> panel) {
    co_await Until([panel] { return !panel || panel->Owner().IsActiveInHierarchy(); });
    // A summary without the additional card, as after a hero's own card, has nothing to teach and is left alone.
    if (!panel || !panel->AdditionalCard()) co_return;
    const Ref<AdditionalChestCardReward> card = *panel->AdditionalCard();
    LockCanvasGroup(panel->Owner());
    card->SetFree();
    // The hand must not point at the button until the card's animation is over.
    co_await Until([card] { return !card || card->IsAnimationFinished(); });
    if (!card) co_return;
    Rect& hand = Instantiate(_handPrefab, &panel->Owner());
    // The finger lies over the button, and must not take its touch.
    hand.Owner().Add<CanvasGroup>().BlocksRaycasts = false;
    _hand = hand;

    co_await PointAt(card->GetFreeButton()).Completes();
    if (!_hand) co_return;
    _hand->Owner().SetActive(false);
    co_await Until([panel] { return !panel || panel->AdditionalRewardReceived(); });
    if (!panel || !_hand) co_return;
    _hand->Owner().SetActive(true);
    // Marked before the last click, so leaving at the confirm button does not bring the tutorial
    // back.
    _mark->Complete();
    co_await PointAt(panel->ConfirmButton()).Completes();
}

Task<> GetAdditionalCardTutorial::PointAt(Ref<Button> button) {
    const Ref<Object> target = button->Owner();
    auto& pass = target->Add<CanvasGroup>();
    pass.IgnoreParentGroups = true;
    _hand->Owner().SetPosition(target->Position());
    // Shared with the handler, which stays subscribed and may outlive this coroutine.
    auto clicked = std::make_shared<bool>(false);
    button->Clicked.Subscribe(this, [clicked] { *clicked = true; });
    co_await Until([target, clicked] { return !target || *clicked; });
    // Without its own group the button falls under the panel's lock again.
    if (target) Destroy(pass);
}

} // namespace greenhold::battle
