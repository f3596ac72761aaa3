#pragma once

#include "game/core/saves/ISaveLoad.h"

namespace greenhold {

class Ads;
class AdsCounter;
class AdsTokenGroupService;

// Keeps the cooldowns, tokens and counts of ads, all of which carry over to the next location.
// Owned by the scene's context.
class AdsSave : public Service, public ISaveBehaviour, public IPerformLocationComplete {
public:
    AdsSave(ISaveLoad& saveLoad, Ads& ads, AdsCounter& counter, AdsTokenGroupService& groups);

    LoadingResultType Load() override;
    void OnAppSave() override;
    void PerformLocationComplete() override;

private:
    void SaveCount();

    ISaveLoad& _saveLoad;
    Ads& _ads;
    AdsCounter& _counter;
    AdsTokenGroupService& _groups;
};

} // namespace greenhold
