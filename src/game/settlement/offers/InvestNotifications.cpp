/*
 * Keeps at most one collect notification for the investment building and leads the player from a
 * supply to the build menu of its storage. A notification comes from the invest system's event or
 * from a completed investment found at start, and its removal frees the slot for the next. The
 * menu path opens the craft window, then a coroutine waits for that window and points the hand at
 * the build button.
 */
#include "game/settlement/offers/InvestNotifications.h"

#include "engine/async/Waits.h"
#include "engine/di/Context.h"
#include "engine/input/Input.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/offers/invest/Investment.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/construction/CraftWindow.h"
#include "game/settlement/construction/CraftWindowItem.h"

namespace greenhold::settlement {
namespace {

constexpr float InvestHandDelay = 0.5f;
constexpr Vec2 InvestHandOffset{65, -20};

} // namespace

void InvestNotifications::Initialize() {
    _system.NotificationWanted.Subscribe(this, &InvestNotifications::SentNotification);
    _notifications.Notifications.SubscribeRemove(this, &InvestNotifications::OnRemoved);
    // Finds an investment that was complete before the subscription above. The first one is
    // enough, since SentNotification ignores calls while an entry is held.
    for (const auto& [type, investment] : _system.ActiveInvestments)
        if (investment.IsComplete) return SentNotification();
}

void InvestNotifications::SentNotification() {
    if (_currentNotification) return;
    _currentNotification = _notifications.AddNotification(InGameNotificationType::InvestCollect, _system.Building());
}

void InvestNotifications::OnRemoved(const InGameNotifications::Entry& removed) {
    // Compares the addresses of the entries' data, so the removal of some other notification
    // leaves the slot taken.
    if (_currentNotification && &removed->Data == &_currentNotification->Data) _currentNotification = nullptr;
}

void InvestNotifications::ShowBuildMenuFor(SupplyType type) {
    if (!_site.IsIdle()) return;
    EstateGroup group{};
    switch (type) {
        case SupplyType::Wood: group = EstateGroup::WOOD_STORAGE; break;
        case SupplyType::Rocks: group = EstateGroup::STONE_STORAGE; break;
        case SupplyType::Iron: group = EstateGroup::IRON_STORAGE; break;
        case SupplyType::Water: group = EstateGroup::WATER_PURIFICATION; break;
        default: return;
    }
    const Estate* estate = _estates.GetLeadRecord(group).Estate;
    if (!estate) return;
    // Ends the pointing of an earlier call first, so that two coroutines don't move the same hand.
    _guiding.CancelWork();
    _windows.Open(WindowKey::CraftWindow, std::make_shared<CraftWindowContent>(estate));
    PointAtBuildButton(estate).Within(&_guiding);
}

Task<> InvestNotifications::PointAtBuildButton(const Estate* estate) {
    co_await Until([this] { return _windows.IsWindowOpenedOrOpening(WindowKey::CraftWindow); });
    co_await Delay(InvestHandDelay);
    // Looked up after the delay, because the window can close in the meantime; without the window
    // or its item no hand is shown.
    auto* menu = dynamic_cast<CraftWindow*>(_windows.FindWindow(WindowKey::CraftWindow));
    CraftWindowItem* item = menu ? menu->GetCraftWindowItemByEstate(*estate) : nullptr;
    if (!item) co_return;
    _hand.ShowHandOnUI(item->CraftButtonRect(), InvestHandOffset);
    co_await Until([] { return Global<Input>().FirstTouchBegan(); });
    _hand.HideHand();
}

// Binds the investment building's notifications and its way to the build menu.
class InvestNotificationsInstaller : public Installer {
    void Install(Container& container) override { container.Bind<InvestNotifications>().NonLazy(); }

    DESCRIBE(InvestNotificationsInstaller, (Installer));
};

REGISTER(InvestNotificationsInstaller);

} // namespace greenhold::settlement
