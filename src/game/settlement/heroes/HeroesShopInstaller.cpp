#include "game/campaign/heroes/BattlePower.h"
#include "game/campaign/heroes/HeroesShop.h"
#include "game/presentation/feedback/AudioFeedbacks.h"
#include "game/settlement/hud/MainPanel.h"

namespace greenhold::settlement {
namespace {

// Sounds each new level and grade. Owned by the settlement context.
class HeroesListFeedbacks : public Service {
public:
    HeroesListFeedbacks(HeroesShop& shop, AudioFeedbacks& audio) {
        const auto play = [&audio] { audio.Play(AudioFeedbackType::ShopHeroUpgrade); };
        shop.HeroUpgraded.Subscribe(this, play);
        shop.HeroGradeUpgraded.Subscribe(this, play);
    }
};

// Marks the main panel's button for a new hero, or for one that can be raised. Owned by the settlement context.
class HeroesBadge : public Service, public ITickable {
public:
    HeroesBadge(HeroesShop& shop, MainPanelNotificationTracker& badges) : _shop(shop), _badges(badges) {
        shop.Closed.Subscribe(this, [&badges](WindowKey key) { badges.OnWindowClosed(key); });
    }

    void Tick() override {
        if (_shop.HasAvailableAction()) _badges.SetFlag(WindowKey::HeroesShop, true, NotificationType::Default);
        if (_shop.HasNewHero()) _badges.SetFlag(WindowKey::HeroesShop, true, NotificationType::New);
    }

private:
    HeroesShop& _shop;
    MainPanelNotificationTracker& _badges;
};

// Makes the button on its object open the heroes shop.
class OpenHeroesShopButton : public Component {
public:
    void Inject(HeroesShop& shop) {
        Owner().Require<Button>().Clicked.Subscribe(this, [&shop] { shop.Open(); });
    }

private:
    DESCRIBE(OpenHeroesShopButton, (Component));
};

class HeroesShopInstaller : public Installer {
public:
    void Validate() const {
        if (!_panels) throw Error("panels are needed");
    }

private:
    void Install(Container& container) override {
        container.BindInstance(*_panels);
        container.Bind<BattlePower>();
        container.Bind<HeroesShop>();
        container.Bind<HeroesListFeedbacks>().NonLazy();
        container.Bind<HeroesBadge>();
    }

    Ref<HeroesShopPanels> _panels;

    DESCRIBE(HeroesShopInstaller, (Installer), _panels);
};

REGISTER(OpenHeroesShopButton);
REGISTER(HeroesShopInstaller);

} // namespace
} // namespace greenhold::settlement
