/*
 * Binds the ad services into a scene's container. One installer provides the ads with their
 * tokens, save and counter; the other adds the idle interstitial, which needs the Ads that the
 * first one binds.
 */
#include "engine/di/Context.h"
#include "game/core/ads/Ads.h"
#include "game/core/ads/AdsCounter.h"
#include "game/core/ads/AdsSave.h"
#include "game/core/ads/IdleInterstitial.h"
#include "game/core/saves/SavesDispatcher.h"
#include "game/core/triggers/GameObserver.h"

namespace greenhold {

// For every scene that shows ads: "templates/ads/installer".
class AdsInstaller : public Installer {
public:
    void Install(Container& container) override {
        // std::cref hands over a reference to the asset, not a copy, so the settings must outlive
        // the Ads.
        container.Bind<Ads>(std::cref(*_adsSettings));
        container.Bind<AdsTokenGroupService>();
        // NonLazy, so that the save exists even if no other service asks for it.
        container.Bind<AdsSave>().NonLazy();
        BindSavesExecutionOrder<AdsSave>(container, -10000);
        container.Bind<AdsCounter>();
    }

    // Install dereferences the pointer unchecked, so the asset must be set before it runs.
    void Validate() const {
        if (!_adsSettings) throw Error("'adsSettings' is missing");
    }

private:
    AdsSettings* _adsSettings = nullptr;

    DESCRIBE(AdsInstaller, (Installer), _adsSettings);
};

// For the settlement alone, beside its `AdsInstaller`.
class IdleInterstitialInstaller : public Installer {
public:
    void Install(Container& container) override {
        container.Bind<PlayerIdleTracker>();
        container.Bind<IdleInterstitial>();
    }

    DESCRIBE(IdleInterstitialInstaller, (Installer));
};

REGISTER(AdsInstaller);
REGISTER(IdleInterstitialInstaller);

} // namespace greenhold
