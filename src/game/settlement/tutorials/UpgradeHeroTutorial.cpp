/*
 * Walks the player through raising a hero's level in one coroutine, `Run`, whose stages wait
 * mostly on which panels are shown, not on a particular tap. It starts either from the saved
 * record, when the player was sent to the heroes list, or from a trigger through `Activate`. The
 * coroutine shares `_stage`, `_hand` and `_handTarget` with `LateTick`, which applies the lock and
 * holds the hand on its target. `Finish` saves the record, removes the hand and the lock, and
 * leaves for the battle if one sent the player.
 */
#include "game/settlement/tutorials/UpgradeHeroTutorial.h"

#include <algorithm>

#include "engine/async/Waits.h"
#include "engine/base/Global.h"
#include "engine/di/Context.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/campaign/heroes/HeroesListPanel.h"
#include "game/campaign/heroes/HeroesShop.h"
#include "game/campaign/heroes/UpgradeHeroPanel.h"
#include "game/campaign/progression/MainEntryPlace.h"
#include "game/campaign/shop/ShopWidgets.h"
#include "game/campaign/tutorials/TutorialsConfig.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/hud/MainPanel.h"
#include "game/settlement/hud/TutorialUI.h"
#include "game/settlement/tutorials/OpenChestTutorial.h"
#include "game/settlement/tutorials/TutorialSteps.h"
#include "game/settlement/tutorials/TutorialsRunner.h"

namespace greenhold::settlement {
namespace {

// What the walkthrough makes and that the rest of the game knows nothing of.
class WalkthroughsInstaller : public Installer {
public:
    void Validate() const {
        if (!_config) throw Error("config is needed");
        if (!_chestLesson.Condition.Trigger || !_chestLesson.HandPrefab)
            throw Error("the chest lesson needs a condition and a hand");
    }

private:
    void Install(Container& container) override {
        container.BindInstance(*_config);
        container.BindInstance(_chestLesson);
        container.Bind<OpenChestTutorial>();
        container.Bind<UpgradeHeroTutorial>();
    }

    TutorialsConfig* _config = nullptr;
    ChestLessonSettings _chestLesson;

    DESCRIBE(WalkthroughsInstaller, (Installer), _config, _chestLesson);
};

REGISTER(WalkthroughsInstaller);

} // namespace

UpgradeHeroTutorial::UpgradeHeroTutorial(const TutorialsConfig& config, HeroesShopPanels& panels, HeroesShop& shop,
                                         WindowsManager& windows, GameObserversUpdater& triggers,
                                         MainEntryPlaceSaver& entryPlace, MainEntryPlaceLauncher& entryLauncher,
                                         ScenesSwitcher& scenes, OpenChestTutorial& chestLesson,
                                         TutorialsRunner& lessons, TutorialUI& pointers, ISaveLoad& saves)
    : _config(config),
      _panels(panels),
      _shop(shop),
      _windows(windows),
      _triggers(triggers),
      _entryPlace(entryPlace),
      _entryLauncher(entryLauncher),
      _scenes(scenes),
      _chestLesson(chestLesson),
      _lessons(lessons),
      _pointers(pointers),
      _saves(saves) {}

void UpgradeHeroTutorial::Initialize() {
    _record = UpgradeHeroRecord::Load(_saves);
    if (_record.IsCompleted) return;
    // The launcher may have taken the place already, or not yet.
    const bool sentToHeroes = _entryPlace.EntryPlace == MainEntryPlaceType::HeroList ||
                              _entryLauncher.UsedEntryPlace() == MainEntryPlaceType::HeroList;
    if (_record.IsStarted && sentToHeroes) {
        // `Run` branches on the stage, so it is set first: this start skips the main panel's
        // button and the wait for the chest lessons.
        _stage = Stage::SelectCard;
        Run(false);
        return;
    }
    const ObserverTriggerInfo* info = _config.TriggerInfos.Find(TutorialType::UpgradeHero);
    if (!info || !info->Trigger || _triggers.IsHappened(*info->Trigger)) return;
    _triggers.AddListener(
        *info->Trigger, this,
        [this] {
            // The task is let go and an empty one returned, so the firing does not wait for the
            // walkthrough. `Run` itself waits for the shop's chest lesson; if that lesson's
            // listener came later in the same firing, each would wait for the other.
            Activate();
            return Task<>();
        },
        info->IsOverrideOrder ? info->OverrideOrder : 0);
}

Task<> UpgradeHeroTutorial::Activate() {
    _record = UpgradeHeroRecord::Load(_saves);
    if (_record.IsCompleted) co_return;
    // Begun here, it ends here: a battle that sent the player does not get him back.
    if (_record.IsStarted) {
        _record.IsStarted = false;
        _record.Save(_saves);
    }
    // Leaving `Waiting` makes `LateTick` apply the lock from now on, during the start delay too,
    // before any target has been allowed.
    _stage = Stage::OpenShop;
    co_await Run(true).Completes();
}

Task<> UpgradeHeroTutorial::Run(bool delayed) {
    if (delayed) co_await RealDelay(StartDelay);
    // Where the first two wins came at once, the chest lessons, which they began too, go first: the shop's, also
    // while its trigger has fired and it waits for the presentations to end.
    if (_stage == Stage::OpenShop)
        co_await Until([this] {
            return !_chestLesson.IsRunning() && !dynamic_cast<ShopTutorialStep*>(_lessons.CurrentStep()) &&
                   !ShopLessonDue();
        });
    // The settlement's lessons would name another step than the one that the hand shows.
    _pointers.SetMuted(true);
    if (_stage == Stage::OpenShop) co_await OpenShop().Completes();
    // Without Zezeziv's card there is nothing to teach, and nothing is held.
    const bool hasCard = co_await SelectCard();
    // Raising one hero and then opening another gives two rounds; closing the shop after that ends
    // the loop. Without the card there is no round, and `Finish` still records the walkthrough as
    // completed.
    while (hasCard && _stage != Stage::Finished) {
        co_await Upgrade().Completes();
        if (!co_await UpgradeNewOrExit()) break;
    }
    Finish();
}

bool UpgradeHeroTutorial::ShopLessonDue() const {
    return std::ranges::any_of(_lessons.Steps(), [this](const TutorialStepData* step) {
        return step->ClassType == "ShopTutorialStep" && step->UnlockTrigger &&
               _triggers.IsHappened(*step->UnlockTrigger) && !_lessons.IsCompleted(*step);
    });
}

Task<> UpgradeHeroTutorial::OpenShop() {
    _stage = Stage::OpenShop;
    auto& mainPanel = dynamic_cast<MainPanel&>(_windows.GetWindow(WindowKey::MainPanel));
    const Ref<Object> button = mainPanel.HeroesShopButton().Owner();
    // A button that is gone ends the wait as well; `SelectCard` then waits for the list itself,
    // however it comes to be opened.
    co_await Until([button] { return !button || button->IsActiveInHierarchy(); });
    if (!button) co_return;
    _lock.Allow({button});
    co_await EndOfFrame();
    Rect& hand = Instantiate(_config.HandPrefab, button.Get());
    hand.SetAnchoredPosition(ButtonHandAt);
    _hand = hand;
    co_await Until([this] { return IsListShown(); });
    _handTarget = {};
    // This hand hangs under the main panel's button. `SelectCard` makes another under the shop's
    // panels, which serves the later stages until `Finish`.
    if (_hand) Destroy(_hand->Owner());
    _hand = {};
}

Task<bool> UpgradeHeroTutorial::SelectCard() {
    _stage = Stage::SelectCard;
    co_await Until([this] { return IsListShown(); });
    co_await EndOfFrame();
    const auto* card = _panels.List->UnlockedCards().Find(HeroName::Zezeziv);
    // The hero may have no entry among the unlocked cards, or an entry whose card is empty; both
    // count as no card.
    if (!card || !*card) co_return false;
    const Ref<Object> target = (*card)->Owner();
    _lock.Allow({target});
    Rect& hand = Instantiate(_config.HandPrefab, &_panels.Owner());
    hand.Owner().SetPosition(target->Position());
    _hand = hand;
    // From here `LateTick` sets the hand on the card each frame, so it follows if the card moves.
    _handTarget = target;
    // Closed meanwhile, the shop opens on the list again, and the hand is still on the card.
    co_await Until([this] { return IsUpgradeShown(); });
    _handTarget = {};
    co_return true;
}

Task<> UpgradeHeroTutorial::Upgrade() {
    _stage = Stage::Upgrade;
    co_await Until([this] { return IsUpgradeShown(); });
    Button& levelButton = _panels.Upgrade->LevelButton();
    const Ref<Object> button = levelButton.Owner();
    _lock.Allow({button});
    MoveHandTo(button);
    // One level is the lesson: a player with caps for more is not kept on this button until they are spent.
    auto raised = std::make_shared<bool>(false);
    // The subscription belongs to this call's scope, so a further round does not pile its listener
    // on those of earlier rounds.
    Scope listening{&_walk};
    _shop.HeroUpgraded.Subscribe(&listening, [raised] { *raised = true; });
    const Ref<Button> control = levelButton;
    // The wait also ends when no level can be raised here any more: the button is gone, disabled
    // or hidden, or the panel is closed. If the player closes the panel without raising a level,
    // the wait of the `Exit` stage is over at once.
    co_await Until([this, raised, control] {
        return *raised || !control || !control->Interactable || !control->Owner().IsActiveInHierarchy() ||
               !IsUpgradeShown();
    });
    _handTarget = {};

    _stage = Stage::Exit;
    const Ref<Object> close = _panels.Resources->CloseButton().Owner();
    _lock.Allow({close});
    MoveHandTo(close);
    co_await While([this] { return IsUpgradeShown(); });
    _handTarget = {};
    co_await EndOfFrame();
}

Task<bool> UpgradeHeroTutorial::UpgradeNewOrExit() {
    _stage = Stage::UpgradeNewOrExit;
    const Ref<Object> close = _panels.Resources->CloseButton().Owner();
    std::vector<Ref<Object>> allowed{close};
    // The cards are gathered once, on entering the stage. With none to upgrade, the close button
    // alone is allowed; the hand points to it in either case.
    for (HeroShopCard* card : _panels.List->GetUpgradeableCards()) allowed.emplace_back(card->Owner());
    _lock.Allow(std::move(allowed));
    MoveHandTo(close);
    co_await While([this] { return IsListShown() && !IsUpgradeShown(); });
    _handTarget = {};
    // The panels are read again after the frame has ended, so a list that hides in the same frame
    // in which the upgrade panel appears still counts as a hero chosen.
    co_await EndOfFrame();
    // Another hero opened: the lesson of his level follows; the shop closed: it is over.
    co_return IsUpgradeShown() && _hand;
}

void UpgradeHeroTutorial::Finish() {
    // This stage stops `LateTick` from applying the lock again after it is cleared below.
    _stage = Stage::Finished;
    // `Activate` clears this flag, so it is still set only when `Initialize` resumed the
    // walkthrough on the list. The record is saved before the scene is left, so the next start
    // finds it completed.
    const bool sentByBattle = _record.IsStarted;
    _record.IsCompleted = true;
    _record.Save(_saves);
    _handTarget = {};
    if (_hand) Destroy(_hand->Owner());
    _hand = {};
    _lock.Clear();
    _pointers.SetMuted(false);
    if (sentByBattle) _scenes.FromMainToBattle();
}

void UpgradeHeroTutorial::MoveHandTo(Ref<Object> target) {
    // With a target set, `LateTick` would put the hand there at once and override the tween. The
    // tween aims at the position read now; when it completes, `LateTick` takes over and makes up
    // for any move of the target in between.
    _handTarget = {};
    if (!_hand || !target) return;
    Tween::Move(&_walk, _hand->Owner(), target->Position(), HandMoveSeconds).OnComplete([this, target] {
        if (target) _handTarget = target;
    });
}

bool UpgradeHeroTutorial::IsListShown() const {
    return _shop.IsEnabled() && _panels.List->Owner().IsActiveInHierarchy();
}

bool UpgradeHeroTutorial::IsUpgradeShown() const {
    return _shop.IsEnabled() && _panels.Upgrade->Owner().IsActiveInHierarchy();
}

void UpgradeHeroTutorial::LateTick() {
    if (_stage == Stage::Waiting || _stage == Stage::Finished) return;
    _lock.Apply();
    // The hand and its target can be missing independently: during a tween there is a hand without
    // a target, and in `OpenShop` its place under the button is enough.
    if (_hand && _handTarget) _hand->Owner().SetPosition(_handTarget->Position());
}

} // namespace greenhold::settlement
