#pragma once

#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "game/core/ads/AdServices.h"
#include "game/core/utility/TimeData.h"

namespace greenhold {

class GameObserver;
class IObserversState;

// A pool of free tokens that several ad uses draw on. `None` is no group, and every operation on it does nothing.
enum class AdsTokenGroup { None, AirDrop, BattleMultiplier };
DESCRIBE_ENUM(AdsTokenGroup, None, AirDrop, BattleMultiplier);

// One use of ads, such as a button in a popup. An asset; each file in "balance/ads/uses" is one.
struct AdsAccessConfig : Asset {
    void Validate() const;

    greenhold::AdType AdType = greenhold::AdType::Rewarded;
    // The key of its saved state and of its analytics events.
    std::string AdPlacement;
    // When given, the use is locked until this trigger has fired.
    GameObserver* Observer = nullptr;
    bool FirstTimeFree = false;
    // `DelayTime` takes the place of the category's cooldown.
    bool OverrideDelay = false;
    TimeData DelayTime;
    AdsTokenGroup TokenGroup = AdsTokenGroup::None;

    DESCRIBE(AdsAccessConfig, (Asset), AdType, AdPlacement, Observer, FirstTimeFree, OverrideDelay, DelayTime,
             TokenGroup);
};

// The cooldown of every use of one type that sets none of its own.
struct CategorySettings {
    greenhold::AdType AdType = greenhold::AdType::Rewarded;
    TimeData DefaultDelay;

    DESCRIBE(CategorySettings, (), AdType, DefaultDelay);
};

// An asset, handed to `AdsInstaller`.
struct AdsSettings : Asset {
    // Found by folder, so that a feature adds a use by adding a file.
    static std::vector<AdsAccessConfig*> AdsAccessConfigs();

    TimeData DelayOf(const AdsAccessConfig& config) const;
    void CheckContent() const override;

    // The mediator's application key. It is never logged.
    std::string AppId;
    // Interstitials begin once any of these has fired, and end for good once the other has.
    std::vector<GameObserver*> UnlockInterstitialObservers;
    GameObserver* DisableInterstitialObserver = nullptr;
    std::vector<greenhold::CategorySettings> CategorySettings;

    DESCRIBE(AdsSettings, (Asset), AppId, UnlockInterstitialObservers, DisableInterstitialObserver, CategorySettings);
};

} // namespace greenhold
