#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/animation/ClipPlayer.h"
#include "engine/di/Lifecycle.h"
#include "engine/scene/Template.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/utility/React.h"
#include "game/economy/supplies/Storage.h"
#include "game/settlement/hud/InGameNotifications.h"

namespace greenhold {
class CameraController;
class Storages;
class TapTap;
} // namespace greenhold

namespace greenhold::settlement {

class TDRaid;
class TDRaidProgressionHandler;
class TdRaidRewardAirdropChest;

struct TDRaidRewardAirdropConfig : Asset {
    TemplateOf<TdRaidRewardAirdropChest> RewardAirdropChest;

    void Validate() const;
    DESCRIBE(TDRaidRewardAirdropConfig, (Asset), RewardAirdropChest);
};

// The chest that a won raid leaves where its last raider fell. A tap opens it; it pays a while into its opening.
class TdRaidRewardAirdropChest : public Component {
public:
    // Once; the reward is paid `_openChestEventDelay` seconds in, and `OpenFinished` follows.
    void Open(std::function<void(int)> reward);
    // A wiggle that asks to be tapped.
    void PlayAnimation();
    void SetReward(int value) { RewardValue = value; }
    void Validate() const;

    int RewardValue = 0;
    bool IsOpened = false;
    // Paid, and so never to be saved again.
    bool IsPaid = false;
    // In the frame of the payment.
    Event<TdRaidRewardAirdropChest&> Paid;
    Event<TdRaidRewardAirdropChest&> OpenFinished;

private:
    void OnCreate() override;
    Task<> Opening(std::function<void(int)> reward);
    Task<> Wiggle();

    int _animationLoopsCount = 2;
    float _openChestEventDelay = 0.5f;
    ClipTransition _tapClip;
    ClipTransition _openClip;
    Ref<ClipPlayer> _player;
    bool _isWiggling = false;

    DESCRIBE(TdRaidRewardAirdropChest, (Component), _animationLoopsCount, _openChestEventDelay, _tapClip, _openClip);
};

struct RaidRewardAirdropChestSaveData {
    int RewardValue = 0;
    Vec3 Position{0};
    Quat Rotation = NoRotation;

    DESCRIBE(RaidRewardAirdropChestSaveData, (), RewardValue, Position, Rotation);
};

// Drops a chest for every won raid and keeps those not yet paid, which are saved as each drops and as each pays. Owned
// by the settlement's context.
class TDRaidRewardAirdrop : public Service, public IInitializable {
public:
    // Caps a chest pays for each point of its raid's power.
    static constexpr int RewardPerPower = 100;

    TDRaidRewardAirdrop(const TDRaidRewardAirdropConfig& config, TDRaidProgressionHandler& progression)
        : _config(config), _progression(progression) {}

    void Initialize() override;
    TdRaidRewardAirdropChest& CreateChest(Vec3 position, Quat rotation, int rewardValue);
    // Back after a second; with none, at once.
    Task<> CreateChests(std::optional<std::vector<RaidRewardAirdropChestSaveData>> saved);
    // Those not yet paid, in the order they came.
    std::vector<RaidRewardAirdropChestSaveData> GetSaveData() const;
    const std::vector<Ref<TdRaidRewardAirdropChest>>& Chests() const { return _chests; }

    bool IsChestLoaded = false;
    Event<TdRaidRewardAirdropChest&> Dropped;
    Event<TdRaidRewardAirdropChest&> Picked;
    // A chest has dropped or paid: what is to be saved of them has changed.
    Event<> Changed;

private:
    void TryCreateChest(TDRaid& raid, bool victory, Vec3 position);
    Task<> DropAfterRaid(Vec3 position, int reward);
    void OnOpenFinished(TdRaidRewardAirdropChest& chest);

    const TDRaidRewardAirdropConfig& _config;
    TDRaidProgressionHandler& _progression;
    std::vector<Ref<TdRaidRewardAirdropChest>> _chests;
};

// Opens the chest that is tapped, and flies its caps to their counter; they are saved as they set off, with the chest
// that paid them. Owned by the settlement's context.
class TdRaidRewardAirdropChestOpener : public Service, public ISuppliesAddSource {
public:
    TdRaidRewardAirdropChestOpener(TapTap& tapTap, Storages& storages, ISaveLoad& saveLoad);

    bool IsSuppliesSourceUI() const override { return false; }
    Vec3 StartPosition() const override { return _startPosition; }

private:
    void OnTap(Object& tapped);

    Storages& _storages;
    ISaveLoad& _saveLoad;
    Vec3 _startPosition{0};
    std::int64_t _lastOpenedFrame = -1;
};

class TDRaidRewardAirdropChestsSaveBehaviour : public Service, public ISaveBehaviour, public IPerformLocationComplete {
public:
    TDRaidRewardAirdropChestsSaveBehaviour(TDRaidRewardAirdrop& airdrop, ISaveLoad& saveLoad)
        : _airdrop(airdrop), _saveLoad(saveLoad) {}

    LoadingResultType Load() override;
    void OnAppSave() override;
    void PerformLocationComplete() override;

private:
    TDRaidRewardAirdrop& _airdrop;
    ISaveLoad& _saveLoad;
};

// A notification for each chest on the ground. Owned by the settlement's context.
class RaidRewardAirdropNotifications : public Service {
public:
    RaidRewardAirdropNotifications(TDRaidRewardAirdrop& airdrop, InGameNotifications& notifications);

private:
    InGameNotifications& _notifications;
    OrderedMap<Ref<TdRaidRewardAirdropChest>, InGameNotifications::Entry> _entries;
};

} // namespace greenhold::settlement
