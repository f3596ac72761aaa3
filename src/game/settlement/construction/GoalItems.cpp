#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/campaign/progression/LevelsRewards.h"
#include "game/economy/estates/EstateBoughtObserver.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/settlement/construction/CraftWindow.h"

namespace greenhold::settlement {
namespace {

// One step of the location's goal, in the build menu: an estate that needs a part won in battle.
// It blinks while the part is there and the estate is not.
class GoalItem : public Component {
public:
    void Inject(LevelEstates& levelEstates, IObserversState& triggers) {
        _levelEstates = &levelEstates;
        _triggers = &triggers;
    }

    // Its part has still to be won.
    bool IsWaiting() const {
        return !_triggers->IsHappened(*_observer) && !_levelEstates->IsObtained(_observer->Target()) &&
               !_triggers->IsHappened(*_receivedObserver);
    }
    const Estate& ReceivedTarget() const { return _receivedObserver->Target(); }

    // A level of 0 hides it.
    void ShowBattleRequirement(int level) {
        if (level > 0) _battleLevelRequirement->SetText(Localize("Craft_car_progress", level));
        _battleRoot->SetActive(level > 0);
    }

    void Validate() const {
        if (!_observer || !_receivedObserver) throw Error("it needs an observer and a receivedObserver");
    }

private:
    bool IsReadyToBuild() const {
        return !_triggers->IsHappened(*_observer) && _triggers->IsHappened(*_receivedObserver);
    }

    void OnEnable() override {
        const bool isBuilt = _triggers->IsHappened(*_observer);
        _icon->SetSprite(_levelEstates->Icon(_observer->Target()));
        _icon->SetColour(Colour::White().WithAlpha(isBuilt || IsReadyToBuild() ? 1 : 0.5f));
        _sectionBG->SetColour(IsReadyToBuild() ? _sectionBlinkColor : _sectionStartColor);
        _done->SetActive(isBuilt);
        _barDone->SetActive(isBuilt);
        if (IsReadyToBuild()) {
            Blink(*_icon);
            Blink(*_sectionBG);
        }
        // A part that is not ready to build has nothing to show in the list, and is no button until it is.
        for (Button* button : {&Owner().Require<Button>(), &*_sectionButton}) {
            button->Interactable = IsReadyToBuild();
            button->Clicked.Subscribe(WhileEnabled(), [this] { TryShowCraftItem(); });
        }
    }

    void Blink(Graphic& graphic) {
        Tween::To(WhileEnabled(), graphic, &Graphic::Alpha, &Graphic::SetAlpha, _blinkEndValue, _blinkDuration)
            .Ease(Ease::InOutSine)
            .Loops(Tween::Forever, Loop::Yoyo);
    }

    void TryShowCraftItem() const {
        auto* craftWindow = Owner().GetInParents<CraftWindow>();
        if (craftWindow && IsReadyToBuild()) craftWindow->SmoothJumpToIndex(_observer->Target());
    }

    EstateBoughtObserver* _observer = nullptr;
    EstateBoughtObserver* _receivedObserver = nullptr;
    LevelEstates* _levelEstates = nullptr;
    IObserversState* _triggers = nullptr;
    Ref<Image> _icon;
    Ref<Object> _done;
    Ref<Object> _barDone;
    Ref<Graphic> _sectionBG;
    Ref<Button> _sectionButton;
    Ref<Object> _battleRoot;
    Ref<Text> _battleLevelRequirement;
    float _blinkDuration = 0.5f;
    float _blinkEndValue = 0.5f;
    Colour _sectionStartColor;
    Colour _sectionBlinkColor;

    DESCRIBE(GoalItem, (Component), _observer, _receivedObserver, _icon, _done, _barDone, _sectionBG, _sectionButton,
             _battleRoot, _battleLevelRequirement, _blinkDuration, _blinkEndValue, _sectionStartColor,
             _sectionBlinkColor);
};

// Tells, on the first of the goals below it that waits for its part, which battle gives that.
class GoalItemsContainer : public Component {
public:
    void Inject(LevelsRewardsDistributor& rewardsDistributor) { _rewardsDistributor = &rewardsDistributor; }

private:
    void OnEnable() override {
        bool isShown = false;
        for (GoalItem* goal : Owner().GetAllInChildren<GoalItem>()) {
            const int level = !isShown && goal->IsWaiting() ? FirstLevelThatGives(goal->ReceivedTarget()) : 0;
            goal->ShowBattleRequirement(level);
            isShown |= level > 0;
        }
    }

    // Counted from 1; 0 when none does.
    int FirstLevelThatGives(const Estate& part) const {
        for (int index = 0; index < _rewardsDistributor->LevelsCount(); ++index)
            if (_rewardsDistributor->GetReward(index).Part == &part) return index + 1;
        return 0;
    }

    LevelsRewardsDistributor* _rewardsDistributor = nullptr;

    DESCRIBE(GoalItemsContainer, (Component));
};

REGISTER(GoalItem);
REGISTER(GoalItemsContainer);

} // namespace
} // namespace greenhold::settlement
