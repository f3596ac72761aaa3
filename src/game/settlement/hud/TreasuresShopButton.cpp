#include "game/campaign/chests/TreasureShop.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/hud/MainPanel.h"

namespace greenhold::settlement {
namespace {

// The badge of the main panel's way into the shop, while a chest is free. The panel opens the shop.
class TreasuresShopButton : public Component {
public:
    void Inject(TreasureShop& shop, WindowsManager& windows, MainPanelNotificationTracker& badges) {
        _shop = &shop;
        _badges = &badges;
        shop.Closed.Subscribe(this, [&badges](WindowKey key) { badges.OnWindowClosed(key); });
        windows.Closed.Subscribe(this, [&badges](WindowKey key) {
            if (key == WindowKey::ShopWindow) badges.OnWindowClosed(WindowKey::TreasureShop);
        });
    }

private:
    void OnUpdate() override {
        if (_shop->HasFreeItem()) _badges->SetFlag(WindowKey::TreasureShop, true, NotificationType::Default);
    }

    TreasureShop* _shop = nullptr;
    MainPanelNotificationTracker* _badges = nullptr;

    DESCRIBE(TreasuresShopButton, (Component));
};

REGISTER(TreasuresShopButton);

} // namespace
} // namespace greenhold::settlement
