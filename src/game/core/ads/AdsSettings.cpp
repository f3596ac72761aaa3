/*
 * Validates the ad uses found in their content folder and works out the cooldown of each.
 */
#include "game/core/ads/AdsSettings.h"

#include <set>

#include "engine/assets/Content.h"
#include "game/core/triggers/GameObserver.h"

namespace greenhold {

NEEDS_CONTENT("balance/ads/uses/");

REGISTER(AdsAccessConfig);
REGISTER_FOLDER(AdsAccessConfig, "balance/ads/uses");
REGISTER(AdsSettings);

void AdsAccessConfig::Validate() const {
    if (AdPlacement.empty()) throw Error("an ad use needs an adPlacement");
    // AdsAccessConfigs loads this folder only, so a use stored elsewhere would be left out of the
    // list and of the check for duplicates.
    if (!Path().starts_with("balance/ads/uses/")) throw Error("an ad use counts only in balance/ads/uses");
}

std::vector<AdsAccessConfig*> AdsSettings::AdsAccessConfigs() {
    return Content::LoadFolder<AdsAccessConfig>("balance/ads/uses");
}

// A use's own delay wins, then the first category entry of its ad type. With neither, the result
// is a default TimeData.
TimeData AdsSettings::DelayOf(const AdsAccessConfig& config) const {
    if (config.OverrideDelay) return config.DelayTime;
    // The type is qualified because the member CategorySettings hides its name here.
    const auto category = std::ranges::find(CategorySettings, config.AdType, &greenhold::CategorySettings::AdType);
    return category == CategorySettings.end() ? TimeData() : category->DefaultDelay;
}

void AdsSettings::CheckContent() const {
    std::set<std::string> placements;
    for (const AdsAccessConfig* config : AdsAccessConfigs()) {
        if (!placements.insert(config->AdPlacement).second)
            throw Error("two ad uses have the placement '{}'", config->AdPlacement);
    }
}

} // namespace greenhold
