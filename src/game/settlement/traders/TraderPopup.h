#pragma once

#include <string>
#include <vector>

#include "game/economy/supplies/Storage.h"
#include "game/presentation/windows/Window.h"
#include "game/settlement/traders/Traders.h"

namespace greenhold {
class AdsButton;
class Button;
class Image;
class IPrizeSupplies;
class Text;
} // namespace greenhold

namespace greenhold::settlement::traders {

class SpecialResourceProposalRewardPopupContent : public WindowContent {
public:
    const SpecialCharacterRewardData* Data = nullptr;
    int RewardValue = 0;
    const SpecialCharacterRewardInfo* RewardInfo = nullptr;
};

// A trader's proposal: who it is, its goods and their amount, given for an ad. A claim puts them away and closes the
// popup a moment later.
class SpecialResourceRewardPopup : public Window, public ISuppliesAddSource {
public:
    static constexpr float CloseDelay = 2.5f;

    void Inject(Storages& storages, IPrizeSupplies& prizes, ISaveLoad& saves);
    void CheckContent() const override;

    bool IsSuppliesSourceUI() const override { return true; }
    Vec3 StartPosition() const override;

    // An ad or a claim is under way.
    bool IsRewardInProgress = false;
    // With the supply's name and the amount, after the goods are put away.
    Event<const std::string&, int> RewardClaimed;

private:
    void OnCreate() override;
    Task<> LoadResources(Scope* operation) override;

    void OnAdsResult(bool success);
    Task<> CloseLater();

    Ref<Text> _title;
    Ref<Text> _description;
    Ref<Text> _rewardValue;
    Ref<Image> _characterIcon;
    Ref<Image> _rewardSourceIcon;
    Ref<Image> _rewardIcon;
    Ref<AdsButton> _claimAdsButton;
    Ref<Button> _closeButton;
    std::vector<SupplyType> _extraSupplyTypesFilter;

    Storages* _storages = nullptr;
    IPrizeSupplies* _prizes = nullptr;
    ISaveLoad* _saves = nullptr;
    const SpecialResourceProposalRewardPopupContent* _shown = nullptr;
    Scope _closing{this};

    DESCRIBE(SpecialResourceRewardPopup, (Window), _title, _description, _rewardValue, _characterIcon,
             _rewardSourceIcon, _rewardIcon, _claimAdsButton, _closeButton, _extraSupplyTypesFilter);
};

} // namespace greenhold::settlement::traders
