/*
 * Runs the shop window, its general tab of chests and the popup that presents one chest. The
 * window shows one tab at a time and, while open, hushes feedbacks and blanks the main camera;
 * each of these is undone in a later closing step, guarded by a flag. The tab asks TreasureShop
 * for a chest's state, copies it into the popup's content and adds the actions to run. The popup
 * only displays that content, and its buttons lead back through those actions to the tab and the
 * shop.
 */
#include "game/campaign/shop/ShopWindow.h"

#include "engine/async/Waits.h"
#include "game/campaign/chests/TreasureShop.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/core/utility/Interface.h"
#include "game/economy/supplies/Storages.h"
#include "game/presentation/windows/WindowsManager.h"

namespace greenhold {

REGISTER(ShopTab);
REGISTER(GeneralShopTab);
REGISTER(ShopWindow);
REGISTER(ShopChestPresentationPopup);

void GeneralShopTab::Inject(TreasureShop& shop, WindowsManager& windows, const ChestRewardConfigs& configs) {
    _shop = &shop;
    _windows = &windows;
    _chestsRewardConfigs = &configs;
}

// Must bear being called while already shown, since the window calls it again on reopening to
// refresh prices and the free chest. Configured rarities without a card are passed over.
void GeneralShopTab::Show() {
    _container->SetActive(true);
    for (const ChestRewardConfig& row : *_chestsRewardConfigs) {
        ChestCard* card = GetChestCard(row.Rarity);
        if (!card) continue;
        const HeroRarity rarity = row.Rarity;
        card->Load(std::to_string(row.Price), [this, rarity] { PressChest(rarity); });
    }
    SetupRareCard();
}

void GeneralShopTab::Hide() {
    // The timer belongs to its own scope, not to the container's activity, so hiding the container
    // would not stop it.
    _freeChestTimer.CancelWork();
    _container->SetActive(false);
}

// Null both for a rarity that is not in the map and for an entry whose reference is empty.
ChestCard* GeneralShopTab::GetChestCard(HeroRarity rarity) const {
    const Ref<ChestCard>* card = _chestsCards.Find(rarity);
    return card && *card ? card->Get() : nullptr;
}

void GeneralShopTab::PressChest(HeroRarity rarity) {
    if (_shop->Sequence()) return;
    const ChestPresentationPopupModel model = _shop->CreateChestPresentationPopupModel(rarity);
    // A rare chest gets its popup even when it cannot be opened now. The other rarities do so only
    // if CanOpen holds; otherwise their card shows the hint about missing gems.
    if (rarity == HeroRarity::Rare || model.CanOpen)
        OpenChestPopup(rarity, false);
    else if (ChestCard* card = GetChestCard(rarity))
        card->ShowCrystalRequirementPanel();
}

void GeneralShopTab::PressChestInfo(HeroRarity rarity) {
    if (!_shop->Sequence()) OpenChestPopup(rarity, true);
}

// Called on showing and after each opened chest. Cancelling first keeps a single timer running,
// and a chest that is free now needs none.
void GeneralShopTab::SetupRareCard() {
    _freeChestTimer.CancelWork();
    ChestCard* card = GetChestCard(HeroRarity::Rare);
    if (!card) return;
    if (_shop->HasFreeItem()) return card->SetFree();
    card->ShowFreeTimer();
    // Set here as well, because the task waits a frame before its first write.
    card->SetTimerValue(_shop->Timer().TimeToUnlock());
    RunFreeChestTimer().Within(&_freeChestTimer);
}

Task<> GeneralShopTab::RunFreeChestTimer() {
    while (true) {
        co_await NextFrame();
        ChestCard* card = GetChestCard(HeroRarity::Rare);
        if (_shop->HasFreeItem()) {
            // Sets the card directly instead of through SetupRareCard, which would cancel the
            // scope that this task runs in.
            card->SetFree();
            co_return;
        }
        card->SetTimerValue(_shop->Timer().TimeToUnlock());
    }
}

void GeneralShopTab::OpenChestPopup(HeroRarity rarity, bool isInfoState) {
    // Asked for anew at each opening. The popup works on this copy and does not follow later
    // changes, while TryOpenChest judges again at the moment of the press.
    ChestPresentationPopupModel model = _shop->CreateChestPresentationPopupModel(rarity);
    auto content = std::make_shared<ShopChestPresentationPopupContent>();
    content->Rarity = model.Rarity;
    content->IsInfoState = isInfoState;
    content->IsAds = model.IsAds;
    content->IsFree = model.IsFree;
    content->OpenPrice = model.OpenPrice;
    content->CanOpen = model.CanOpen;
    content->PossibleReward = model.PossibleReward;
    content->Rewards = model.Rewards;
    // Either way the chest is on its way: the card shows what is left, and the popup goes.
    const auto opened = [this] {
        SetupRareCard();
        // Looked up when the action runs, since the popup may have gone by then.
        if (Window* popup = _windows->FindWindow(WindowKey::ShopChestPopup)) _windows->Close(*popup);
    };
    // If the shop refuses, the popup stays open and the card is left as it was.
    content->OpenChestAction = [this, rarity, opened] {
        if (_shop->TryOpenChest(rarity)) opened();
    };
    // The model is local to this method, so its action is copied into the lambda, which outlives
    // it.
    content->AdWatchedAction = [action = model.AdWatchedAction, opened] {
        action();
        opened();
    };
    _windows->Open(WindowKey::ShopChestPopup, std::move(content));
}

void ShopWindow::Inject(Storages& storages, Feedbacks& feedbacks, IObserversState* triggers) {
    _feedbacks = &feedbacks;
    _triggers = triggers;
    _resourcesView->Load(storages);
}

void ShopWindow::CheckContent() const {
    Window::CheckContent();
    if (!_resourcesView || !_generalShopTab) throw Error("It needs a resourcesView and a generalShopTab");
    // A shop with the general tab alone may do without tab buttons, and ShowTabButton accepts a
    // missing one.
    if (_dailyPassesTab && (!_generalTabButton || !_dailyPassesTabButton))
        throw Error("a shop of two tabs needs both tab buttons");
}

void ShopWindow::OnCreate() {
    _resourcesView->SetCloseHandler([this] { TryClose(); });
    if (Camera* camera = Camera::Main()) _mainCamera = *camera;
    if (_generalTabButton)
        _generalTabButton->Changed.Subscribe(this, [this](bool on) {
            // A toggle also reports being switched off, which must not select its tab.
            if (on) SwitchTab(ShopTabType::General);
        });
    if (_dailyPassesTabButton)
        _dailyPassesTabButton->Changed.Subscribe(this, [this](bool on) {
            if (on) SwitchTab(ShopTabType::DailyPasses);
        });
    // No tab is current yet, so SwitchTab would not hide this one on its first call.
    if (_dailyPassesTab) _dailyPassesTab->Hide();
}

// Needs the tab itself; beyond that, a missing observer or missing triggers count as open, and
// only a trigger that has not happened locks it.
bool ShopWindow::IsPassesTabOpen() const {
    return _dailyPassesTab && (!_passesObserver || !_triggers || _triggers->IsHappened(*_passesObserver));
}

void ShopWindow::SwitchTab(ShopTabType tab) {
    // A tab that is missing or locked falls back to the general one, which CheckContent
    // guarantees. A request for locked passes thus never leaves the window without a tab.
    if (!TabOf(tab) || (tab == ShopTabType::DailyPasses && !IsPassesTabOpen())) tab = ShopTabType::General;
    // Only sets the toggle right. Show is not repeated here; BeforeAnimationPlay does that itself
    // when the window reopens.
    if (_currentTab == tab) return ShowTabButton(tab, true);
    if (_currentTab) {
        TabOf(*_currentTab)->Hide();
        ShowTabButton(*_currentTab, false);
    }
    _currentTab = tab;
    TabOf(tab)->Show();
    ShowTabButton(tab, true);
}

void ShopWindow::ShowTabButton(ShopTabType tab, bool active) {
    Toggle* button = (tab == ShopTabType::General ? _generalTabButton : _dailyPassesTabButton).Get();
    if (!button) return;
    // Silent, because raising Changed here would lead back into SwitchTab.
    button->SetOnSilently(active);
    Tween::Scale(this, &button->Owner(), active ? Vec3(1, 1.15f, 1) : Vec3(1), 0.2f).Ease(Ease::OutBack);
}

void ShopWindow::RefreshPassesLock() {
    if (!_dailyPassesTabButton) return;
    const bool open = IsPassesTabOpen();
    _dailyPassesTabButton->Interactable = open;
    if (_passesTabLook) _passesTabLook->Alpha = open ? 1.f : 0.5f;
    if (_lockGO) _lockGO->SetActive(!open);
}

IWindowTab* ShopWindow::TabOf(ShopTabType tab) const {
    if (tab == ShopTabType::General) return _generalShopTab.Get();
    return _dailyPassesTab.Get();
}

// Without content a reopened shop keeps its last tab. If it was left on the passes and content now
// asks for the general tab, the refresh is skipped, as SwitchTab below hides the one and shows the
// other.
void ShopWindow::BeforeAnimationPlay() {
    const ShopWindowContent* content = Content<ShopWindowContent>();
    if (!_currentTab) SwitchTab(ShopTabType::General);
    // The same tab shows again with what has changed since.
    else if (!content || content->TabType == *_currentTab)
        TabOf(*_currentTab)->Show();
    // Muted for the shop alone: the player's own switches stay as they were, and a kill meanwhile keeps them.
    if (!_isHushed) _feedbacks->BeginHush();
    // Remembered so that a repeated call before unloading does not begin a second hush, for which
    // UnloadResources would have no matching end.
    _isHushed = true;
    if (content) SwitchTab(content->TabType);
    RefreshPassesLock();
}

void ShopWindow::AfterAnimationPlay() {
    // A second run while blanked would save the emptied layers as the camera's own, and
    // BeforeClosing could then never bring the scene back.
    if (!_mainCamera || _isCameraBlanked) return;
    _cullingMask = _mainCamera->Layers;
    _clearFlags = _mainCamera->Clear;
    _mainCamera->Layers = LayerMask{};
    _mainCamera->Clear = Backdrop::Keep;
    _isCameraBlanked = true;
}

// Gives the camera back before the closing starts, so the scene is drawn again behind the
// departing shop. The flag falls even if the camera has gone meanwhile.
void ShopWindow::BeforeClosing() {
    if (!_isCameraBlanked) return;
    _isCameraBlanked = false;
    if (!_mainCamera) return;
    _mainCamera->Layers = _cullingMask;
    _mainCamera->Clear = _clearFlags;
}

void ShopWindow::UnloadResources() {
    if (_isHushed) _feedbacks->EndHush();
    _isHushed = false;
    Window::UnloadResources();
}

void ShopChestPresentationPopup::CheckContent() const {
    Window::CheckContent();
    if (!_offer || !_titleNameText) throw Error("It needs an offer and a titleNameText");
    // LoadResources looks the rarity up without a test, so these three must be mapped. The chest
    // object of an entry may be missing.
    for (const HeroRarity rarity : {HeroRarity::Rare, HeroRarity::Epic, HeroRarity::Legendary})
        if (!_rarityMaps.Contains(rarity)) throw Error("rarityMaps lacks {}", rarity);
}

Task<> ShopChestPresentationPopup::LoadResources(Scope* operation) {
    if (const ShopChestPresentationPopupContent* content = PopupContent()) {
        const ChestRarityMap& look = _rarityMaps.At(content->Rarity);
        _titleNameText->SetText(Localize(look.TitleLocalizationKey));
        // All chests are hidden before the chosen one is shown, so the order also holds if two
        // rarities share an object.
        for (const auto& [_, map] : _rarityMaps)
            if (map.ChestGO) map.ChestGO->SetActive(false);
        if (look.ChestGO) look.ChestGO->SetActive(true);
        _offer->Load({.Rarity = content->Rarity,
                      .IsAds = content->IsAds,
                      .IsFree = content->IsFree,
                      .OpenPrice = content->OpenPrice,
                      .CanOpen = content->CanOpen,
                      .IsInfoState = content->IsInfoState,
                      .OpenChestAction = content->OpenChestAction,
                      .AdWatchedAction = content->AdWatchedAction,
                      .PossibleReward = content->PossibleReward,
                      .Rewards = content->Rewards});
    }
    return Window::LoadResources(operation);
}

void ShopChestPresentationPopup::UnloadResources() {
    // Runs however the popup came to close. The action is optional, and the general tab sets none.
    if (const ShopChestPresentationPopupContent* content = PopupContent(); content && content->CloseAction)
        content->CloseAction();
    Window::UnloadResources();
}

} // namespace greenhold
