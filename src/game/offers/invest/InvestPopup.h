/*
 * Declares the investment popup and the tabs it is built from. A tab keeps its supply, its index
 * and its lock flag, and has an event for clicks; the popup keeps the list of tabs and the index
 * of the current one. Scene references, colours and sizes are listed in DESCRIBE, while the game
 * systems arrive through Inject and are held as plain pointers that start as null.
 */
#pragma once

#include <vector>

#include "engine/assets/Colour.h"
#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"
#include "game/economy/supplies/Storage.h"
#include "game/presentation/windows/Window.h"

namespace greenhold {

class AdsButton;
class Button;
class Graphic;
class IBuildMenuGuide;
class IconsStorage;
class Image;
class InvestSystem;
class IPrizeSupplies;
class ISaveLoad;
class Panel;
class Rect;
class Storages;
class Text;
struct InvestmentData;

// A supply's tab of the investment popup: its icon, a lock while its storage is not built, and a mark while its
// investment is ready.
class InvestTab : public Component {
public:
    void SetTab(SupplyType type, Sprite* icon, bool completed);
    void SetLocked(bool locked);
    // Takes an index rather than a flag, while the tab's own index is the one stored by SetIndex.
    // A tab that was never given one still has -1.
    void SetSelected(int selectedIndex);
    void SetIndex(int index) { _idx = index; }
    SupplyType CurrentSupply() const { return _currentSupply; }
    bool IsLocked() const { return _locked; }

    // Listeners receive an int, not the supply; CurrentSupply gives the supply of a tab.
    Event<int> OnTabClicked;

private:
    void OnCreate() override;
    void Look(bool active);

    Ref<Button> _button;
    Ref<Graphic> _background;
    // Both colours start as white, so the two states differ in colour only once other values are
    // set.
    Colour _activeColour = Colour::White();
    Colour _inActiveColour = Colour::White();
    Ref<Image> _resourceIcon;
    // By default the active size is 10 wider and 57 taller than the inactive one.
    Vec2 _inActiveSize{140, 80};
    Vec2 _activeSize{150, 137};
    Ref<Object> _lockIcon;
    Ref<Object> _notificationIcon;

    // The supply, index and lock flag are run-time state and stay out of DESCRIBE, so a new tab
    // starts from these defaults.
    SupplyType _currentSupply = SupplyType::Undefined;
    int _idx = -1;
    bool _locked = false;

    DESCRIBE(InvestTab, (Component), _button, _background, _activeColour, _inActiveColour, _resourceIcon, _inActiveSize,
             _activeSize, _lockIcon, _notificationIcon);
};

// The investment building's window: a tab for each supply, what it takes and gives back on a growing graph, and the
// ad that starts it or the button that collects its return; while it runs, a countdown and the graph's climbing value.
class InvestPopup : public Window, public ISuppliesAddSource {
public:
    // Takes references, so a caller must have all six objects ready. The matching pointers below
    // are null before injection.
    void Inject(InvestSystem& system, IconsStorage& icons, Storages& storages, IPrizeSupplies& prizes, ISaveLoad& saves,
                IBuildMenuGuide& buildMenu);
    void CheckContent() const override;

    bool IsSuppliesSourceUI() const override { return true; }
    Vec3 StartPosition() const override { return _startPosition; }

    // Stays -1 until a tab is chosen, so check it before using it as an index.
    int CurrentTabIndex() const { return _currentTabIndex; }

    // The countdown of a running investment: whole hours, not wrapped at a day.
    static std::string FormatRemaining(std::chrono::milliseconds remaining);

private:
    void OnCreate() override;
    void BeforeAnimationPlay() override;
    void UnloadResources() override;

    void SetupTabs();
    void SelectTab(int index);
    void Refresh();
    void PlaceTooltip(float progress);
    // The supply is passed by value, so the task keeps its own copy and does not follow a later
    // change of the current tab.
    Task<> Countdown(SupplyType type);
    Task<> ClimbTooltip(SupplyType type);
    void OnInvestAdsResult(bool success);
    void OnClickRetrieve();
    SupplyType CurrentSupply() const;

    std::vector<Ref<InvestTab>> _tabs;
    std::vector<SupplyType> _supplyTypes;
    Ref<Button> _crossButton;
    Ref<Text> _startAmountText;
    Ref<Text> _multiplyAmountText;
    Ref<Image> _originalResourceIcon;
    Ref<Image> _multiplyResourceIcon;
    Ref<Object> _investmentCompleteText;
    Ref<Text> _investMultiplayerText;
    Ref<Object> _arrowGO;
    std::vector<Ref<Rect>> _graphPoints;
    Ref<Rect> _valueTooltipGO;
    Ref<Text> _valueTooltipText;
    std::vector<Ref<Graphic>> _graphColums;
    Colour _inActiveColumColour = Colour::White();
    Colour _activeColumColour = Colour::White();
    Ref<Object> _canInvestDescriptionText;
    Ref<Object> _completedInvestDescriptionText;
    Ref<Object> _timerContainer;
    Ref<Text> _timerTMP;
    Ref<Object> _completedMultiplyPanel;
    Ref<Text> _completedMultiplyText;
    Ref<Image> _completedMultiplyResourceIcon;
    Ref<Object> _investPanel;
    Ref<AdsButton> _investButton;
    Ref<Text> _investButtonAmountText;
    Ref<Image> _investButtonResourceIcon;
    Ref<Button> _retrieveButton;
    Ref<Object> _boostOfferRoot;
    std::vector<SupplyType> _extraSupplyTypesFilter;

    InvestSystem* _system = nullptr;
    IconsStorage* _icons = nullptr;
    Storages* _storages = nullptr;
    IPrizeSupplies* _prizes = nullptr;
    ISaveLoad* _saves = nullptr;
    IBuildMenuGuide* _buildMenu = nullptr;
    int _currentTabIndex = -1;
    Vec3 _startPosition{};
    // Declared after the other fields, so it is destroyed first, while they still exist. Keep it
    // last if fields are added.
    Scope _running{this};

    DESCRIBE(InvestPopup, (Window), _tabs, _supplyTypes, _crossButton, _startAmountText, _multiplyAmountText,
             _originalResourceIcon, _multiplyResourceIcon, _investmentCompleteText, _investMultiplayerText, _arrowGO,
             _graphPoints, _valueTooltipGO, _valueTooltipText, _graphColums, _inActiveColumColour, _activeColumColour,
             _canInvestDescriptionText, _completedInvestDescriptionText, _timerContainer, _timerTMP,
             _completedMultiplyPanel, _completedMultiplyText, _completedMultiplyResourceIcon, _investPanel,
             _investButton, _investButtonAmountText, _investButtonResourceIcon, _retrieveButton, _boostOfferRoot,
             _extraSupplyTypesFilter);
};

} // namespace greenhold
