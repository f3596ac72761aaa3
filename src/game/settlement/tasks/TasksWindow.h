#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/assets/Colour.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "game/economy/supplies/Storage.h"
#include "game/presentation/windows/Window.h"
#include "game/settlement/tasks/InGameTasks.h"

namespace greenhold {
class AdsButton;
class Button;
class CameraController;
class CanvasGroup;
class IAttractorFactoryStrategy;
class Image;
class LocationCompleter;
class ParticleImage;
class Rect;
class ScenesSwitcher;
class SuppliesAttractor;
class SuppliesAttractorFactory;
class SuppliesBlock;
class SuppliesSettings;
class SupplyItemUIView;
class Text;
class Graphic;
} // namespace greenhold

namespace greenhold::settlement {

// "Task completed": fades in over the main panel, rises, fades out and is gone, whatever the game's speed.
class InGameTaskCompletedTooltip : public Component {
public:
    static constexpr float RaisedY = -255;

    void CheckContent() const override;

private:
    void OnCreate() override;
    Task<> Play();

    Ref<Rect> _panel;
    Ref<CanvasGroup> _canvasGroup;
    Vec2 _defPos{0, -405};

    DESCRIBE(InGameTaskCompletedTooltip, (Component), _panel, _canvasGroup, _defPos);
};

class ConstructionSite;
class ExtraSupplies;
class TaskPiggyBankSystem;

// One task of the tasks window: what it asks, its reward, and a button to collect it or to be shown the way.
class InGameTaskItem : public Component {
public:
    void Inject(InGameTasksRunner& runner);
    void CheckContent() const override;

    void Set(const InGameTask& task, std::function<void(const InGameTask&)> click);
    const InGameTask* Task() const { return _task; }
    // Ignored while the card is on its way out.
    void OnButtonClick();
    // "Get" once the task is done, else "Go".
    greenhold::Button& ShownButton() const;
    // Trails the card as it leaves; it may have none.
    ParticleImage* Trail() const { return _trail.Get(); }

    bool IsTransition = false;

private:
    void OnCreate() override;
    void OnEnable() override;
    // The count, at most the goal, and the button that goes with it; kept up while the card shows.
    void ShowProgress();
    greenhold::Task<> KeepProgressUp();

    Ref<Image> _icon;
    Ref<Text> _label;
    Ref<Text> _counter;
    Ref<SuppliesBlock> _rewards;
    Ref<greenhold::Button> _getButton;
    Ref<greenhold::Button> _moveToButton;
    // For developers: completes the task.
    Ref<greenhold::Button> _cheatButton;
    Ref<ParticleImage> _trail;

    InGameTasksRunner* _runner = nullptr;
    const InGameTask* _task = nullptr;
    std::function<void(const InGameTask&)> _click;

    DESCRIBE(InGameTaskItem, (Component), _icon, _label, _counter, _rewards, _getButton, _moveToButton, _cheatButton,
             _trail);
};

// The block's chest, which shows what it holds in a bubble until the next touch.
class InGameTaskChestElement : public Component {
public:
    void Show(const SuppliesAmountSDictionary& rewards);

private:
    void OnUpdate() override;

    TemplateOf<Rect> _tooltipPrefab;
    Ref<Object> _bubble;
    bool _isInteractionBlocked = false;

    DESCRIBE(InGameTaskChestElement, (Component), _tooltipPrefab);
};

// The current block: a card for each task still to collect, the chest with its bar, and once every block is done the
// way to the next location.
class InGameTasksWindow : public Window, public ISuppliesAddSource {
public:
    void Inject(InGameTasksRunner& runner, SuppliesAttractorFactory& attractors, ConstructionSite& site,
                WindowsManager& windows, ExtraSupplies& extraSupplies, CameraController& camera,
                LocationCompleter& completer, ScenesSwitcher& switcher);
    void CheckContent() const override;

    bool IsSuppliesSourceUI() const override { return true; }
    Vec3 StartPosition() const override { return _startPosition; }
    IAttractorFactoryStrategy* SpecificAnimationStrategy() const override { return _strategy; }

    // Null for a task without a card.
    InGameTaskItem* CardOf(const InGameTask& task) const;

    // In the order shown.
    std::vector<std::pair<const InGameTask*, Ref<InGameTaskItem>>> Items;

private:
    void OnCreate() override;
    void OnUpdate() override;
    Task<> LoadResources(Scope* operation) override;
    void UnloadResources() override;

    void UpdateWindowUI();
    void RefreshChest();
    // Sparkles ride the bar's end while it is neither empty nor full.
    void RefreshSliderParticles();
    Task<> FlashBar();
    void ReturnCards();
    InGameTaskItem& TakeCard();
    void DropCard(InGameTaskItem& card);
    void CompleteRemovals();
    void OnTaskSelected(const InGameTask& task);
    void FlyRawMaterials(const SuppliesAmountSDictionary& reward);
    Task<> RemoveCard(Ref<InGameTaskItem> card);
    void OnChestClicked();
    Task<> AdsPopupResult(bool isAdWatched);

    Ref<Rect> _list;
    TemplateOf<InGameTaskItem> _cardTemplate;
    Ref<greenhold::Button> _chestButton;
    Ref<InGameTaskChestElement> _chestElement;
    Ref<Graphic> _progress;
    Ref<ParticleImage> _sliderParticles;
    Ref<Text> _progressLabel;
    Ref<Text> _blockLabel;
    Ref<Text> _locationLabel;
    Ref<Object> _completedPanel;
    Ref<Object> _piggyBankRoot;
    Ref<greenhold::Button> _travelButton;
    Ref<greenhold::Button> _headerTravelButton;
    // The header button's arrow, which takes the colour while the way is open and is white otherwise.
    Ref<Graphic> _headerTravelArrow;
    Colour _headerTravelArrowColor{199 / 255.f, 241 / 255.f, 1, 1};
    // Where the raw materials of a reward fly: over the box that the camera is brought to.
    Ref<Object> _extraSupplyTarget;
    // The list's top, under the piggy bank and during the first block, which has none.
    float _shotState = -480;
    float _longState = -290;
    TextKey _locationLocKey{"Level_name_1"};
    float _scaleUpDuration = 0.4f;
    float _scaleCardDuration = 0.4f;
    float _sliderFillDuration = 0.4f;
    float _reverseMoveDuration = 0.15f;
    float _reverseDelay = 0.2f;
    float _moveDuration = 0.6f;
    float _scaleDownDuration = 0.6f;
    float _cardScaleValue = 1.05f;
    Colour _chestProgressWhite = Colour::White();

    InGameTasksRunner* _runner = nullptr;
    SuppliesAttractorFactory* _attractors = nullptr;
    WindowsManager* _windows = nullptr;
    ExtraSupplies* _extraSupplies = nullptr;
    CameraController* _camera = nullptr;
    LocationCompleter* _completer = nullptr;
    ScenesSwitcher* _switcher = nullptr;
    std::unique_ptr<IAttractorFactoryStrategy> _default;
    std::unique_ptr<IAttractorFactoryStrategy> _burst;
    IAttractorFactoryStrategy* _strategy = nullptr;
    Vec3 _startPosition{};
    std::vector<std::unique_ptr<SuppliesAttractor>> _flights;
    Scope _removals{this};
    std::map<int, std::function<void()>> _pendingRemovals;
    int _lastRemoval = 0;
    bool _isChestCollecting = false;
    Tween _chestBounce;

    DESCRIBE(InGameTasksWindow, (Window), _list, _cardTemplate, _chestButton, _chestElement, _progress,
             _sliderParticles, _progressLabel, _blockLabel, _locationLabel, _completedPanel, _piggyBankRoot,
             _travelButton, _headerTravelButton, _headerTravelArrow, _headerTravelArrowColor, _extraSupplyTarget,
             _shotState, _longState, _locationLocKey, _scaleUpDuration, _scaleCardDuration, _sliderFillDuration,
             _reverseMoveDuration, _reverseDelay, _moveDuration, _scaleDownDuration, _cardScaleValue,
             _chestProgressWhite);
};

struct InGameTaskAdsRewardPopupContent : WindowContent {
    // True when the popup opened the chest after an ad; false when the player took it as it is.
    std::function<void(bool)> Callback;
    SuppliesAmountSDictionary Rewards;
};

// One reward of the chest popup, as it is and three times over.
class InGameTaskAdsElement : public Component {
public:
    void Set(SupplyType type, int amount, const SuppliesSettings& settings);

private:
    Ref<Image> _originalIcon;
    Ref<Image> _upgradeIcon;
    Ref<Text> _originalCountText;
    Ref<Text> _upgradeCountText;

    DESCRIBE(InGameTaskAdsElement, (Component), _originalIcon, _upgradeIcon, _originalCountText, _upgradeCountText);
};

// The ready chest: taken as it is, or three times over after an ad.
class InGameTaskAdsRewardPopup : public Window, public ISuppliesAddSource {
public:
    void Inject(InGameTasksRunner& runner, SuppliesAttractorFactory& attractors, const SuppliesSettings& settings);
    void CheckContent() const override;

    bool IsSuppliesSourceUI() const override { return true; }
    Vec3 StartPosition() const override;
    IAttractorFactoryStrategy* SpecificAnimationStrategy() const override { return _burst.get(); }

private:
    void OnCreate() override;
    void BeforeSetActive() override;
    void AfterAnimationPlay() override;
    void OriginalCollect();
    void AdsCollect();
    Task<> AdsWatched();

    Ref<Rect> _container;
    TemplateOf<InGameTaskAdsElement> _elementTemplate;
    Ref<Object> _popupChest;
    Ref<greenhold::Button> _originalButton;
    Ref<AdsButton> _adsButton;

    InGameTasksRunner* _runner = nullptr;
    const SuppliesSettings* _settings = nullptr;
    std::unique_ptr<IAttractorFactoryStrategy> _burst;
    std::vector<Ref<InGameTaskAdsElement>> _elements;
    bool _isCollecting = false;
    Tween _bounce;

    DESCRIBE(InGameTaskAdsRewardPopup, (Window), _container, _elementTemplate, _popupChest, _originalButton,
             _adsButton);
};

// The piggy bank in the tasks window: its count, what it keeps, and the ad that pays it out three times over.
class InGameTaskPiggyBank : public Component {
public:
    void Inject(TaskPiggyBankSystem& bank, InGameTasksRunner& runner, ExtraSupplies& extraSupplies,
                CameraController& camera, const SuppliesSettings& settings, SuppliesAttractorFactory& attractors);
    void CheckContent() const override;

private:
    void OnCreate() override;
    void OnEnable() override { Refresh(); }
    void OnUpdate() override;
    void Refresh();
    void OnAdResult(bool isWatched);
    // What the bank keeps of a task flies from its card into the bank.
    Task<> FlyShares(SuppliesAmountSDictionary delivered);

    Ref<CanvasGroup> _group;
    Ref<Text> _progressText;
    Ref<AdsButton> _adsButton;
    Ref<Rect> _normal;
    Ref<Rect> _improved;
    TemplateOf<SupplyItemUIView> _itemTemplate;
    Ref<Object> _supplyTarget;
    Ref<Object> _extraSupplyTarget;

    TaskPiggyBankSystem* _bank = nullptr;
    InGameTasksRunner* _runner = nullptr;
    ExtraSupplies* _extraSupplies = nullptr;
    CameraController* _camera = nullptr;
    const SuppliesSettings* _settings = nullptr;
    std::unique_ptr<IAttractorFactoryStrategy> _burst;
    std::vector<Ref<Object>> _items;
    std::vector<std::unique_ptr<SuppliesAttractor>> _flights;
    Tween _pulse;
    // The window it sits in, whose cards the shares fly from.
    Ref<InGameTasksWindow> _window;

    DESCRIBE(InGameTaskPiggyBank, (Component), _group, _progressText, _adsButton, _normal, _improved, _itemTemplate,
             _supplyTarget, _extraSupplyTarget);
};

} // namespace greenhold::settlement
