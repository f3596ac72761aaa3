/*
 * Walks the player to a free Rare chest with a coroutine that reads the shop's present state again
 * after every step instead of following a fixed script. Initialize starts it at once or on a
 * trigger. Each turn of the loop in Run picks one step, which sets the stage, names what may be
 * touched and waits for the player to move on or back. The steps share one hand through `_hand`,
 * and LateTick applies the lock for as long as the stage says that the lesson runs. Finish alone
 * writes the saved key, so a lesson cut short starts over.
 */
#include "game/settlement/tutorials/OpenChestTutorial.h"

#include "engine/async/Waits.h"
#include "engine/base/Global.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/campaign/chests/TreasureShop.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/hud/TutorialUI.h"

namespace greenhold::settlement {

OpenChestTutorial::OpenChestTutorial(const ChestLessonSettings& settings, ChestsShopPanels& panels, TreasureShop& shop,
                                     WindowsManager& windows, GameObserversUpdater& triggers, TutorialUI& lessons,
                                     ISaveLoad& saves)
    : _settings(settings),
      _panels(panels),
      _shop(shop),
      _windows(windows),
      _triggers(triggers),
      _lessons(lessons),
      _saves(saves) {}

// With the key saved or no trigger set, nothing is subscribed and the stage stays Waiting, so
// LateTick does nothing for the whole session.
void OpenChestTutorial::Initialize() {
    const GameObserver* trigger = _settings.Condition.Trigger;
    if (_saves.Load(Key, false) || !trigger) return;
    // Come back to unfinished, the lesson begins again at once.
    if (_triggers.IsHappened(*trigger)) {
        _stage = Stage::OpenShop;
        Run(false);
        return;
    }
    _triggers.AddListener(
        *trigger, this,
        [this] {
            // A trigger that fires again after the lesson has ended finds the key saved and starts
            // nothing. The empty task means that whoever awaits the listener is not held for the
            // length of the lesson.
            if (_saves.Load(Key, false)) return Task<>();
            _stage = Stage::OpenShop;
            Run(true);
            return Task<>();
        },
        _settings.Condition.IsOverrideOrder ? _settings.Condition.OverrideOrder : 0);
}

Task<> OpenChestTutorial::Run(bool delayed) {
    if (delayed) co_await RealDelay(StartDelay);
    // Where no button opens the shop, there is no way to lead the player.
    co_await Until([this] { return static_cast<bool>(_shopButton); });
    // The settlement's lessons point at what cannot be tapped meanwhile.
    _lessons.SetMuted(true);
    // Each step waits until the player has gone on, or back, and the lesson follows him from where he is.
    while (true) {
        // The opening is looked at before the free chest: once it has begun the chest may no
        // longer count as free, and the other order would end the lesson without its last hand.
        if (_shop.Sequence()) {
            co_await Opening().Completes();
            break;
        }
        // A chest taken already, by a start that came in the middle of its opening, leaves nothing to teach.
        if (!IsChestFree()) break;
        // The popup comes before the shelf, because the shelf can still be active under it. A
        // popup closed without buying leaves the shelf shown, so the next turn goes back to
        // ChooseChest.
        if (ChestPresentationPopup* popup = _shop.ShownPopup())
            co_await TakeChest(Ref<ChestPresentationPopup>(*popup)).Completes();
        else if (IsShelfShown())
            co_await ChooseChest().Completes();
        else
            co_await OpenShop().Completes();
    }
    Finish();
}

Task<> OpenChestTutorial::OpenShop() {
    _stage = Stage::OpenShop;
    // A hand left from the shelf goes before the wait below, which can last many frames.
    DropHand();
    // The button comes with the trigger's feature, perhaps a moment later.
    co_await Until([this] { return _shopButton && _shopButton->IsActiveInHierarchy(); });
    const Ref<Object> button = _shopButton;
    _lock.Allow({button});
    MakeHand(*button, "Tutorial_open_chests").SetAnchoredPosition(ButtonHandAt);
    co_await Until([this] { return IsShelfShown() || _shop.Sequence(); });
    DropHand();
}

Task<> OpenChestTutorial::ChooseChest() {
    _stage = Stage::ChooseChest;
    const ChestCard& chest = *_panels.TreasureShop->Cards.At(HeroRarity::Rare);
    const Ref<Object> card = chest.GetButton().Owner();
    _lock.Allow({card});
    // After a popup closed without buying, the hand is still there under the same parent and is
    // used again; coming from OpenShop there is none.
    if (!_hand) MakeHand(_panels.Owner(), "Tutorial_choose_chest");
    SetNote(*_hand, "Tutorial_choose_chest", NoteOnTheLeft);
    _hand->Owner().SetPosition(chest.FreeMark().Position());
    co_await Until([this] { return !IsShelfShown() || _shop.ShownPopup() || _shop.Sequence(); });
    // While the shelf is shown the hand stays, so that TakeChest can walk it from the chest to the
    // button.
    if (!IsShelfShown()) DropHand();
}

Task<> OpenChestTutorial::TakeChest(Ref<ChestPresentationPopup> shown) {
    _stage = Stage::TakeChest;
    // A popup that was destroyed and one that is merely inactive both count as gone.
    const auto isShown = [shown] { return shown && shown->Owner().IsActiveInHierarchy(); };
    // Its buttons take nothing while it slides in.
    co_await While([shown, isShown] { return isShown() && shown->Owner().Require<PopupAnimations>().IsPlaying(); });
    // Closed while it slid in: Run looks again at where the player is.
    if (!isShown()) co_return;
    const Ref<Object> buy = shown->BuyButton().Owner();
    _lock.Allow({buy});
    // A popup that was open before any hand was made gets one right on its button; otherwise the
    // hand travels there from the chest in half a second.
    if (!_hand) {
        MakeHand(_panels.Owner(), "Tutorial_take_chest", NoteBelow).Owner().SetPosition(buy->Position());
    } else {
        SetNote(*_hand, "Tutorial_take_chest", NoteBelow);
        Tween::Move(&_walk, _hand->Owner(), buy->Position(), HandMoveSeconds).Unscaled();
    }
    // Over the popup.
    _hand->Owner().SetSiblingIndex(_panels.Owner().ChildCount() - 1);
    co_await Until([this, isShown] { return _shop.Sequence() || !isShown(); });
    // If the popup was only closed, the hand is kept for ChooseChest.
    if (_shop.Sequence()) DropHand();
}

Task<> OpenChestTutorial::Opening() {
    _stage = Stage::Opening;
    DropHand();
    const Ref<OpenChestSequence> sequence = *_shop.Sequence();
    // Every tap of the opening is the player's, and the summary's extra card too.
    Canvas* canvas = Canvas::RootOf(sequence->Summary().Owner());
    _lock.Allow({canvas ? Ref<Object>(canvas->Owner()) : Ref<Object>(sequence->Owner())});
    // The reference empties when the opening is destroyed, so an opening that ends before its
    // summary also ends this wait, and no hand is made.
    co_await Until([sequence] { return !sequence || sequence->Summary().Owner().IsActiveInHierarchy(); });
    if (sequence) {
        // It goes with the opening.
        Rect& hand = MakeHand(sequence->Summary().Owner(), "Tutorial_confirm_chest");
        hand.Owner().SetPosition(sequence->Summary().ConfirmButton().Owner().Position());
    }
    co_await Until([sequence] { return !sequence; });
    // The hand was a child of the summary and went with it, so only the reference is cleared.
    _hand = {};
}

// The stage changes first, so that IsRunning is already false and LateTick cannot apply the lock
// again after it is cleared. A chest found already taken ends here too, and is saved as taught.
void OpenChestTutorial::Finish() {
    _stage = Stage::Finished;
    _saves.Save(Key, true);
    _lessons.SetMuted(false);
    DropHand();
    _lock.Clear();
}

bool OpenChestTutorial::IsShelfShown() const {
    return _shop.IsShowing() && _panels.TreasureShop->Owner().IsActiveInHierarchy();
}

bool OpenChestTutorial::IsChestFree() const {
    return _shop.CanOpenChest(HeroRarity::Rare);
}

// Drops the hand before it, so there is one at most; the reference returned is good until the next
// MakeHand or DropHand. Placing the hand is left to the caller.
Rect& OpenChestTutorial::MakeHand(Object& parent, std::string_view noteKey, NotePlace place) {
    DropHand();
    Rect& hand = Instantiate(_settings.HandPrefab, &parent);
    SetNote(hand, noteKey, place);
    _hand = hand;
    return hand;
}

// The children are found by the names `Note` and `Tail`. A prefab without a text or a note keeps
// its own layout, and the lesson goes on.
void OpenChestTutorial::SetNote(Rect& hand, std::string_view noteKey, NotePlace place) const {
    Text* text = hand.Owner().GetInChildren<Text>();
    if (!text) return;
    text->SetText(Localize(noteKey));
    Object* note = hand.Owner().Find("Note");
    if (!note) return;
    note->Require<Rect>().SetAnchoredPosition(place.At);
    if (Object* tail = note->Find("Tail")) tail->SetActive(place.HasTail);
}

void OpenChestTutorial::DropHand() {
    if (_hand) Destroy(_hand->Owner());
    _hand = {};
}

void OpenChestTutorial::LateTick() {
    if (IsRunning()) _lock.Apply();
}

} // namespace greenhold::settlement
