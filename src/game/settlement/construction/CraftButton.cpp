/*
 * Governs the look and the taps of the build button, and a badge on it. The site's state, the
 * ruined buildings and a list of triggers each lead to a fresh decision on whether the button is
 * lit or dimmed. A tap on it either opens a bubble naming a battle or turns the camera to the
 * site, and the next touch anywhere shrinks the bubble away. The badge is separate: triggers
 * switch it on and the opening of the craft window switches it off.
 */
#include "engine/animation/ClipPlayer.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/campaign/progression/LevelsRewards.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/widgets/Displays.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/construction/CraftWindow.h"
#include "game/settlement/construction/DestructibleBuildings.h"

namespace greenhold::settlement {
namespace {

// Dims the build button while the site is busy, when a tap shows the site; and while all that is left is locked, when
// a tap tells which battle opens the way.
class CraftButtonTooltip : public Component {
public:
    void Inject(ConstructionSite& site, LevelEstates& levelEstates, DestructibleBuildings& destructibleBuildings,
                BattleLevelsProgression& progression, const LevelsRewards& levelsRewards, CameraController& camera,
                GameObserversUpdater& triggers) {
        _triggers = &triggers;
        _constructionSite = &site;
        _levelEstates = &levelEstates;
        _destructibleBuildings = &destructibleBuildings;
        _battleLevelsProgression = &progression;
        _levelsRewards = &levelsRewards;
        _cameraController = &camera;
        site.StateChanged.Subscribe(this, [this] { SetButtonActive(_constructionSite->IsIdle()); });
        destructibleBuildings.Initialized.Subscribe(this, &CraftButtonTooltip::Test);
        destructibleBuildings.BuildingAliveStateChanged.Subscribe(this, &CraftButtonTooltip::Test);
    }

    void CheckContent() const override {
        Owner().Require<CanvasGroup>();
        Owner().Require<EventTrigger>();
        if (!_tooltipPrefab || !_blinkAnimation) throw Error("it needs a tooltipPrefab and a blinkAnimation");
    }

private:
    void OnCreate() override {
        // Taps come through the EventTrigger rather than the button, because OnClick has to answer
        // while the button is dimmed.
        Owner().Require<EventTrigger>().SetClickHandler(this, [this] { OnClick(); });
        // Needs the pointer that Inject stores, so injection must come before creation.
        for (const GameObserver* trigger : _observers) _triggers->AddListener(*trigger, this, [this] { Test(); });
    }

    void OnEnable() override { Test(); }

    void OnUpdate() override {
        const std::span<const Touch> touches = Global<Input>().Touches();
        // Only the first touch counts, and only in the frame it begins. Without a bubble, or while
        // one is still growing or shrinking, touches are ignored here.
        if (!_tooltip || _isInteractionBlocked || touches.empty() || touches.front().Phase != TouchPhase::Began) return;

        _isInteractionBlocked = true;
        Tween::Scale(this, _tooltip, 0.f, 0.15f).Ease(Ease::InOutBounce).OnComplete([this] {
            // The reference is cleared together with the object, which lets a later tap open a new
            // bubble.
            Destroy(*std::exchange(_tooltip, {}));
            _isInteractionBlocked = false;
        });
    }

    void Test() {
        // While the site is busy nothing changes here: the subscription to its state has already
        // dimmed the button.
        if (_constructionSite->IsIdle()) SetButtonActive(!IsStuck());
    }

    // True when nothing can be built now although something is still missing. One obtained and one
    // locked estate give true; add a ruin and it is false, since a ruin can be rebuilt. With
    // everything obtained it is also false, so the button stays lit.
    bool IsStuck() const {
        bool isAnyLeft = false;
        for (const EstateRecord* lead : _levelEstates->GetLeadRecords()) {
            if (lead->Estate->HideInCraftMenu) continue;
            if (_levelEstates->IsAvailableForBuild(*lead) || _destructibleBuildings->IsRuin(lead->Estate->Group()))
                return false;
            isAnyLeft |= !_levelEstates->IsObtained(*lead->Estate);
        }
        return isAnyLeft;
    }

    void SetButtonActive(bool active) {
        auto& group = Owner().Require<CanvasGroup>();
        group.Alpha = active ? 1 : 0.5f;
        group.Interactable = active;
        if (!active) _blinkAnimation->Stop();
        // The player is disabled as well as stopped, since an enabled one would start again.
        _blinkAnimation->SetEnabled(active);
    }

    void OnClick() {
        // The second branch is also reached when the button is stuck but its bubble is already
        // open or moving. Without a site view the tap then does nothing.
        if (IsStuck() && !_tooltip && !_isInteractionBlocked)
            ShowBubble();
        else if (const ConstructionSiteView* site = _constructionSite->CurrentSiteView())
            _cameraController->LookAt(site->Owner().Position(), 0.8f);
    }

    void ShowBubble() {
        CraftBubble& bubble = Instantiate(_tooltipPrefab, &Owner());
        bubble.SetDescriptionText(Localize("Clear_Bubble", NextLevelWithPart()));
        _tooltip = bubble.Owner();
        // Blocks OnUpdate while the bubble grows, so that the touch that opened it does not close
        // it at once.
        _isInteractionBlocked = true;
        Tween::Scale(this, _tooltip, 1.f, 0.35f).From(0.f).Ease(Ease::InOutBack).OnComplete([this] {
            _isInteractionBlocked = false;
        });
    }

    // Counted from 1; 0 when there is none.
    int NextLevelWithPart() const {
        // The search includes the current level. From index 3, with the next part at index 5, it
        // returns 6.
        for (int index = _battleLevelsProgression->CurrentLevelIndex(); index < _levelsRewards->Count(); ++index)
            if ((*_levelsRewards)[index].Part) return index + 1;
        return 0;
    }

    // Whatever can open a locked estate without the site's help.
    std::vector<GameObserver*> _observers;
    TemplateOf<CraftBubble> _tooltipPrefab;
    // Plays by itself while it is enabled.
    Ref<ClipPlayer> _blinkAnimation;

    ConstructionSite* _constructionSite = nullptr;
    LevelEstates* _levelEstates = nullptr;
    DestructibleBuildings* _destructibleBuildings = nullptr;
    BattleLevelsProgression* _battleLevelsProgression = nullptr;
    const LevelsRewards* _levelsRewards = nullptr;
    CameraController* _cameraController = nullptr;
    GameObserversUpdater* _triggers = nullptr;
    Ref<Object> _tooltip;
    // True while the bubble grows or shrinks; both tweens clear it when they complete.
    bool _isInteractionBlocked = false;

    DESCRIBE(CraftButtonTooltip, (Component), _observers, _tooltipPrefab, _blinkAnimation);
};

// A badge on the build button, from the firing of one of its triggers until the menu has been opened.
class CraftButtonCarPartNotification : public Component {
public:
    void Inject(WindowsManager& windowsManager, GameObserversUpdater& triggers) {
        Owner().SetActive(false);
        // Tied to the component and not to its being enabled, since the callback has to run while
        // the badge is inactive.
        for (const GameObserver* trigger : _gameObservers)
            triggers.AddListener(*trigger, this, [this] { Owner().SetActive(true); });
        windowsManager.Opened.Subscribe(this, [this](WindowKey key) {
            if (key == WindowKey::CraftWindow) Owner().SetActive(false);
        });
    }

private:
    std::vector<GameObserver*> _gameObservers;

    DESCRIBE(CraftButtonCarPartNotification, (Component), _gameObservers);
};

REGISTER(CraftButtonTooltip);
REGISTER(CraftButtonCarPartNotification);

} // namespace
} // namespace greenhold::settlement
