/*
 * Moves ad state between the save and the running services. Load fills the token pools, then the
 * accessors, then the counter, and only then listens to the counter. From there the watched count
 * is written at each change, while cooldown states and pools wait for OnAppSave.
 */
#include "game/core/ads/AdsSave.h"

#include "game/core/ads/Ads.h"
#include "game/core/ads/AdsCounter.h"

namespace greenhold {
namespace {

// Stored data is found by these keys alone. After a rename, Load would find nothing under the new
// key and fall back to empty lists and zeros.
constexpr std::string_view AdsStateKey = "ads_state";
constexpr std::string_view GroupsStateKey = "ads_groups_state";
constexpr std::string_view WatchedCountKey = "watched_count";
constexpr std::string_view ZeroOffsetKey = "ADS_ZERO_OFFSET";

struct AdsGroupSaveData {
    AdsTokenGroup Group = AdsTokenGroup::None;
    int Tokens = 0;

    DESCRIBE(AdsGroupSaveData, (), Group, Tokens);
};

} // namespace

AdsSave::AdsSave(ISaveLoad& saveLoad, Ads& ads, AdsCounter& counter, AdsTokenGroupService& groups)
    : _saveLoad(saveLoad), _ads(ads), _counter(counter), _groups(groups) {}

LoadingResultType AdsSave::Load() {
    // The pools come first, because an accessor tells its buttons as soon as it has loaded.
    for (const auto& [group, tokens] : _saveLoad.Load(GroupsStateKey, std::vector<AdsGroupSaveData>(), SaveGroup::Ads))
        _groups.SetTokens(group, tokens);
    // A state whose id matches no accessor is skipped, so saves from before a use was removed
    // still load.
    for (const auto& state : _saveLoad.Load(AdsStateKey, std::vector<AdsAccessorSaveData>(), SaveGroup::Ads))
        if (AdsAccessor* accessor = _ads.GetAccessorByID(state.Id)) accessor->LoadSaveData(state);

    _counter.Restore(_saveLoad.Load(WatchedCountKey, 0, SaveGroup::Ads),
                     _saveLoad.Load(ZeroOffsetKey, 0, SaveGroup::Ads));
    // Subscribed after the restore, so that an ad counted earlier cannot overwrite the stored
    // count.
    _counter.Changed.Subscribe(this, &AdsSave::SaveCount);
    return LoadingResultType::OK;
}

void AdsSave::OnAppSave() {
    std::vector<AdsAccessorSaveData> states;
    for (const auto& accessor : _ads.GetAllAccessors()) states.push_back(accessor->GetSaveData());
    _saveLoad.Save(AdsStateKey, states, SaveGroup::Ads);

    std::vector<AdsGroupSaveData> pools;
    for (const auto& [group, tokens] : _groups.GetAllGroupTokens()) pools.push_back({group, tokens});
    _saveLoad.Save(GroupsStateKey, pools, SaveGroup::Ads);
}

void AdsSave::PerformLocationComplete() {
    // Keeps the count and moves the offset up to it: after 12 ads the offset is 12, so a goal of 3
    // in the next location is met at 15. Restore raises nothing, so the offset has to be saved
    // here.
    _counter.Restore(_counter.Count(), _counter.Count());
    _saveLoad.Save(ZeroOffsetKey, _counter.ZeroOffset(), SaveGroup::Ads);
}

void AdsSave::SaveCount() {
    _saveLoad.Save(WatchedCountKey, _counter.Count(), SaveGroup::Ads);
}

} // namespace greenhold
