#include "engine/ui/Button.h"
#include "game/campaign/chests/TreasureShop.h"
#include "game/campaign/heroes/HeroesShop.h"
#include "game/economy/supplies/Storages.h"

namespace greenhold {

// The shops' test scene: a settlement with a thousand caps and gems more, and two buttons that open the heroes shop and
// the chest shop at once.
class TempUIInitializer : public Component {
public:
    static constexpr int Gift = 1000;

    void Inject(HeroesShop& heroesShop, TreasureShop& treasureShop, Storages& storages) {
        _heroesShop = &heroesShop;
        _treasureShop = &treasureShop;
        _storages = &storages;
    }

private:
    void OnStart() override {
        _openHeroesShopButton->Clicked.Subscribe(this, [this] { _heroesShop->Open(); });
        _openChestShopButton->Clicked.Subscribe(this, [this] { _treasureShop->Open(); });
        (*_storages)[SupplyType::Caps].PutImmediately(SupplyType::Caps, Gift);
        (*_storages)[SupplyType::Gems].PutImmediately(SupplyType::Gems, Gift);
    }

    Ref<Button> _openHeroesShopButton;
    Ref<Button> _openChestShopButton;

    HeroesShop* _heroesShop = nullptr;
    TreasureShop* _treasureShop = nullptr;
    Storages* _storages = nullptr;

    DESCRIBE(TempUIInitializer, (Component), _openHeroesShopButton, _openChestShopButton);
};
REGISTER(TempUIInitializer);

} // namespace greenhold
