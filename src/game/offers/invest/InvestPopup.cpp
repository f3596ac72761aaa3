/*
 * Runs the popup in which the player puts a supply away for a fixed time and takes back a multiple
 * of it. Opening it sets up the tabs and picks one; picking a tab leads to Refresh, which redraws
 * everything from the investment system's present state. While an investment runs, two tasks in
 * one shared scope move the countdown and the tooltip on the graph, and Refresh cancels both
 * before it draws. A start needs a successful result from the ads button, and a retrieval pays out
 * first and ends the investment after.
 */
#include "game/offers/invest/InvestPopup.h"

#include <algorithm>
#include <cmath>

#include "engine/async/Waits.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/campaign/IconsStorage.h"
#include "game/core/ads/AdsButton.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/economy/supplies/Storages.h"
#include "game/offers/OfferHosts.h"
#include "game/offers/invest/Investment.h"

namespace greenhold {
namespace {

// 12345 as "12 345".
std::string InvestGrouped(int value) {
    std::string digits = std::to_string(std::abs(value));
    // Works from the right, so spaces already put in don't shift the places still to come:
    // "1234567" becomes "1234 567", then "1 234 567".
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, " ");
    // The sign is added after the grouping, so it never counts as a digit: -1234 gives "-1 234".
    return value < 0 ? "-" + digits : digits;
}

} // namespace

REGISTER(InvestTab);
REGISTER(InvestPopup);

void InvestTab::OnCreate() {
    _button->Clicked.Subscribe(this, [this] { OnTabClicked.Raise(_idx); });
}

// Sets the completion mark afresh; a later SetSelected on this tab takes it away again.
void InvestTab::SetTab(SupplyType type, Sprite* icon, bool completed) {
    _currentSupply = type;
    if (_resourceIcon) _resourceIcon->SetSprite(icon);
    if (_notificationIcon) _notificationIcon->SetActive(completed);
}

void InvestTab::SetLocked(bool locked) {
    _locked = locked;
    if (_lockIcon) _lockIcon->SetActive(locked);
    if (_resourceIcon) _resourceIcon->Owner().SetActive(!locked);
    // A locked tab can't look selected. Unlocking leaves the look alone, since the selection sets
    // it afterwards.
    if (locked) Look(false);
}

void InvestTab::SetSelected(int selectedIndex) {
    const bool selected = selectedIndex == _idx;
    // Opening the tab counts as having seen the notice. The other tabs keep theirs.
    if (selected && _notificationIcon) _notificationIcon->SetActive(false);
    Look(selected);
}

void InvestTab::Look(bool active) {
    if (_background) _background->SetColour(active ? _activeColour : _inActiveColour);
    Rect::Of(Owner()).SetSize(active ? _activeSize : _inActiveSize);
}

void InvestPopup::Inject(InvestSystem& system, IconsStorage& icons, Storages& storages, IPrizeSupplies& prizes,
                         ISaveLoad& saves, IBuildMenuGuide& buildMenu) {
    _system = &system;
    _icons = &icons;
    _storages = &storages;
    _prizes = &prizes;
    _saves = &saves;
    _buildMenu = &buildMenu;
}

void InvestPopup::CheckContent() const {
    Window::CheckContent();
    // Tabs and supply types are matched by index, so the two lists must be of the same length.
    if (_tabs.empty() || _tabs.size() != _supplyTypes.size()) throw Error("each tab needs its supply type");
    // The tooltip moves along the segments between points, and one segment needs two of them.
    if (_graphPoints.size() < 2) throw Error("the graph needs at least two points");
    if (!_investButton || !_retrieveButton || !_timerTMP || !_valueTooltipGO || !_valueTooltipText ||
        !_startAmountText || !_multiplyAmountText || !_completedMultiplyText || !_investPanel || !_crossButton)
        throw Error("the investment popup needs its buttons, amounts, countdown and tooltip");
}

void InvestPopup::OnCreate() {
    for (int i = 0; i < static_cast<int>(_tabs.size()); ++i) {
        // The tab sends this index with its click, and SelectTab uses it for both the tab and its
        // supply type.
        _tabs[i]->SetIndex(i);
        _tabs[i]->OnTabClicked.Subscribe(this, &InvestPopup::SelectTab);
    }
    _investButton->AdsResult.Subscribe(this, &InvestPopup::OnInvestAdsResult);
    _retrieveButton->Clicked.Subscribe(this, &InvestPopup::OnClickRetrieve);
    _system->BoostOfferPurchased.Subscribe(this, [this] {
        // A hidden popup needs no redraw, because it sets up its tabs anew before it next opens.
        if (Owner().IsActiveInHierarchy() && _currentTabIndex >= 0) Refresh();
    });
    // A storage that fills while the popup shows lets its investment start.
    _system->InvestmentsChanged.Subscribe(this, [this] {
        if (Owner().IsActiveInHierarchy() && _currentTabIndex >= 0) Refresh();
    });
}

void InvestPopup::BeforeAnimationPlay() {
    if (_boostOfferRoot) _boostOfferRoot->SetActive(_system->IsBoostOfferAvailable());
    SetupTabs();
}

void InvestPopup::UnloadResources() {
    // Stops the countdown and the tooltip before the window lets go of what they write to.
    _running.CancelWork();
    Window::UnloadResources();
}

SupplyType InvestPopup::CurrentSupply() const {
    return _currentTabIndex >= 0 ? _supplyTypes[_currentTabIndex] : SupplyType::Undefined;
}

void InvestPopup::SetupTabs() {
    for (int i = 0; i < static_cast<int>(_tabs.size()); ++i) {
        const SupplyType type = _supplyTypes[i];
        _tabs[i]->SetTab(type, (*_icons)[type], _system->IsInvestmentComplete(type));
        // Caps are never locked; the other supplies need an available storage.
        _tabs[i]->SetLocked(type != SupplyType::Caps && !_storages->IsStorageAvailable(type));
    }
    // The first tab with an investment, or with one that could start, is opened; if there is none,
    // the last tab is.
    int chosen = static_cast<int>(_tabs.size()) - 1;
    for (int i = 0; i < static_cast<int>(_tabs.size()); ++i) {
        const SupplyType type = _supplyTypes[i];
        if (_system->GetInvestmentData(type) || _system->CanInvest(type)) {
            chosen = i;
            break;
        }
    }
    // Every opening shows the supply as it is now, also on the tab that was open before.
    _currentTabIndex = -1;
    SelectTab(chosen);
}

void InvestPopup::SelectTab(int index) {
    if (index < 0 || index >= static_cast<int>(_tabs.size())) return;
    if (_tabs[index]->IsLocked()) {
        // The build menu opens in place of the popup.
        TryClose();
        _buildMenu->ShowBuildMenuFor(_supplyTypes[index]);
        return;
    }
    if (index == _currentTabIndex) {
        // A second click on the open tab redraws nothing; it only restores the selected look and
        // clears the notice.
        _tabs[index]->SetSelected(index);
        return;
    }
    _currentTabIndex = index;
    for (const Ref<InvestTab>& tab : _tabs) tab->SetSelected(index);
    Refresh();
}

void InvestPopup::Refresh() {
    // The tasks of the tab shown before would otherwise go on writing its time and amount over the
    // new ones.
    _running.CancelWork();
    const SupplyType type = CurrentSupply();
    const int m = _system->InvestMultiplayer();
    const InvestmentData* investment = _system->GetInvestmentData(type);
    // A running or complete investment shows what it took, not what today's storage would take.
    const int amount = investment ? investment->InvestedAmount : _system->CalculateRequiredAmount(type);
    // Multiplied in 64 bits and then limited to int: 1 500 000 000 times 2 would not fit and ends
    // at 2 147 483 647.
    const int returned = SaturateToInt(std::int64_t{amount} * m);
    Sprite* icon = (*_icons)[type];

    _startAmountText->SetText(InvestGrouped(amount));
    _multiplyAmountText->SetText(InvestGrouped(returned));
    _valueTooltipText->SetText(InvestGrouped(amount));
    if (_investButtonAmountText) _investButtonAmountText->SetText(InvestGrouped(amount));
    if (_investMultiplayerText) _investMultiplayerText->SetText("x{0}", m);
    _completedMultiplyText->SetText(InvestGrouped(returned));
    for (Image* image : {_originalResourceIcon.Get(), _multiplyResourceIcon.Get(), _investButtonResourceIcon.Get(),
                         _completedMultiplyResourceIcon.Get()})
        if (image) image->SetSprite(icon);

    const bool complete = investment && investment->IsComplete;
    // An investment whose end has passed counts as complete, whichever of the system and the countdown comes first.
    const bool running = investment && !complete && investment->EndTime > Time::UtcNow();
    // Four states follow: none, running, past its end but not yet marked complete, and complete.
    // The third has neither `running` nor `complete` set.
    const bool none = !investment;
    _investButton->Owner().SetActive(none);
    // With no investment the button always shows, but takes clicks only if the system allows a
    // start.
    _investButton->Owner().GetOrAdd<CanvasGroup>().Interactable = none && _system->CanInvest(type);
    _retrieveButton->Owner().SetActive(!none);
    // Shown greyed while the investment runs, so the player sees what is to come.
    _retrieveButton->Interactable = complete;
    if (_arrowGO) _arrowGO->SetActive(none);
    if (_canInvestDescriptionText) _canInvestDescriptionText->SetActive(none);
    if (_investmentCompleteText) _investmentCompleteText->SetActive(!none && !complete);
    if (_timerContainer) _timerContainer->SetActive(!none && !complete);
    // While it runs, the moving tooltip tells the amount in place of the start text and its icon.
    _startAmountText->Owner().SetActive(!running);
    if (_originalResourceIcon) _originalResourceIcon->Owner().SetActive(!running);
    if (_completedInvestDescriptionText) _completedInvestDescriptionText->SetActive(complete);
    if (_completedMultiplyPanel) _completedMultiplyPanel->SetActive(complete);
    _investPanel->SetActive(!complete);

    if (running) {
        Countdown(type).Within(&_running);
        ClimbTooltip(type).Within(&_running);
    } else if (complete || (investment && !running)) {
        // Once the time is over the tooltip stands at the last point with the full return, whether
        // or not the system has marked it yet.
        PlaceTooltip(1);
        _valueTooltipText->SetText(InvestGrouped(returned));
        // No countdown runs in this state, so the zero time has to be written here.
        if (!complete) _timerTMP->SetText("00:00:00");
    } else {
        PlaceTooltip(0);
    }
}

void InvestPopup::PlaceTooltip(float progress) {
    const int n = static_cast<int>(_graphPoints.size());
    // Progress is spread evenly over the segments, however long each is. With 5 points, 0.6 gives
    // f = 2.4: the third point (k = 2) and 0.4 of the way to the fourth.
    const float f = std::clamp(progress, 0.f, 1.f) * static_cast<float>(n - 1);
    const int k = static_cast<int>(std::floor(f));
    Vec2 at = _graphPoints.back()->AnchoredPosition();
    // At full progress k is the last index and has no next point, so the last point's position
    // stands.
    if (k < n - 1) {
        const float t = std::clamp(f - static_cast<float>(k), 0.f, 1.f);
        at = glm::mix(_graphPoints[k]->AnchoredPosition(), _graphPoints[k + 1]->AnchoredPosition(), t);
    }
    _valueTooltipGO->SetAnchoredPosition(at);
    // A column lights up 10 units before the tooltip reaches it: one at x = 110 is active once the
    // tooltip is past 100. The points and the columns must share the same coordinates.
    for (const Ref<Graphic>& column : _graphColums)
        column->SetColour(Rect::Of(column->Owner()).AnchoredPosition().x - 10 < at.x ? _activeColumColour
                                                                                     : _inActiveColumColour);
}

std::string InvestPopup::FormatRemaining(std::chrono::milliseconds remaining) {
    // Parts of a second are cut off: 3 725 900 ms are 3725 seconds, shown as "01:02:05". Hours
    // don't wrap at a day, so 90 000 seconds read "25:00:00".
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(remaining).count();
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

Task<> InvestPopup::Countdown(SupplyType type) {
    for (;;) {
        // Looked up anew on each pass, since the investment may have been retrieved or replaced
        // during the wait.
        const InvestmentData* investment = _system->GetInvestmentData(type);
        if (!investment || investment->IsComplete) break;
        const auto remaining = investment->EndTime - Time::UtcNow();
        if (remaining.count() < 0) break;
        _timerTMP->SetText(FormatRemaining(remaining));
        co_await RealDelay(1);
    }
    _timerTMP->SetText("00:00:00");
    // The system marks it complete within its next second; the view follows.
    co_await Until([this, type] { return !_system->IsInvesting(type); });
    // Must stay the last step: Refresh cancels the scope that this very task runs in.
    Refresh();
}

Task<> InvestPopup::ClimbTooltip(SupplyType type) {
    const int m = _system->InvestMultiplayer();
    for (;;) {
        const InvestmentData* investment = _system->GetInvestmentData(type);
        if (!investment) co_return;
        const auto remaining = investment->EndTime - Time::UtcNow();
        // Ends quietly; the countdown running beside it does the redraw.
        if (remaining.count() < 0) co_return;
        const float total = std::chrono::duration<float>(InvestSystem::TotalInvestDuration).count();
        // Taken from the time left and not counted up, so a popup opened halfway starts at the
        // right place.
        const float progress = std::clamp((total - std::chrono::duration<float>(remaining).count()) / total, 0.f, 1.f);
        PlaceTooltip(progress);
        const float start = static_cast<float>(investment->InvestedAmount);
        // The amount grows evenly from the stake to the return: 100 at a multiplier of 3 shows 100
        // + 0.5 * 200 = 200 at half time.
        _valueTooltipText->SetText(InvestGrouped(static_cast<int>(start + progress * (start * m - start))));
        co_await RealDelay(1);
    }
}

void InvestPopup::OnInvestAdsResult(bool success) {
    // An ad that failed or was broken off starts nothing.
    if (!success || _currentTabIndex < 0) return;
    // If the system refuses the start, the view stays as it is.
    if (_system->StartInvesting(CurrentSupply())) Refresh();
}

void InvestPopup::OnClickRetrieve() {
    if (_currentTabIndex < 0) return;
    const SupplyType type = CurrentSupply();
    const InvestmentData* investment = _system->GetInvestmentData(type);
    // Checked again against the system, whatever the button shows, so nothing is paid before
    // completion.
    if (!investment || !investment->IsComplete) return;
    // The same sum and the same limit as in Refresh, so the player gets the amount that was shown.
    const int amount = SaturateToInt(std::int64_t{investment->InvestedAmount} * _system->InvestMultiplayer());
    // Set before the payout, because the popup passes itself to the storage as the source of the
    // supplies.
    _startPosition = Owner().Position();
    // Supplies on this list are given as prizes and need no storage.
    if (std::ranges::find(_extraSupplyTypesFilter, type) != _extraSupplyTypesFilter.end()) {
        _prizes->AddPrize({{type, amount}});
    } else if (_storages->IsStorageAvailable(type)) {
        (*_storages)[type].PutFromSource(*this, amount);
        // Counts what is still on its way to the storage too, so the saved number already holds
        // the whole return.
        _saves->Save(EnumName(type), (*_storages)[type].CountWithIncoming(), SaveGroup::Storages);
    } else {
        // With nowhere to put the return, the investment waits for its storage.
        return;
    }
    // The return and the investment that it ends are written in the same frame.
    if (_system->RetrieveInvestment(type)) Refresh();
}

} // namespace greenhold
