#include "game/campaign/chests/TreasureShop.h"
#include "game/settlement/hud/MainPanel.h"
#include "game/settlement/tutorials/OpenChestTutorial.h"

namespace greenhold::settlement {
namespace {

// The main panel's way into the treasure shop, with a badge while a chest is free.
class TreasuresShopButton : public Component {
public:
    void Inject(TreasureShop& shop, MainPanelNotificationTracker& badges, OpenChestTutorial* lesson) {
        _shop = &shop;
        _badges = &badges;
        Owner().Require<Button>().Clicked.Subscribe(this, [&shop] { shop.Open(); });
        shop.Closed.Subscribe(this, [&badges](WindowKey key) { badges.OnWindowClosed(key); });
        // The chest lesson leads only to a button that opens the shop.
        if (lesson) lesson->Arm(Owner());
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
