#pragma once

#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "game/campaign/chests/AllChestRewardsPanel.h"
#include "game/campaign/chests/ChestEvents.h"
#include "game/campaign/chests/DropChestRewardsPanel.h"
#include "game/campaign/shop/ShopWidgets.h"

namespace greenhold {

class ChestRewardsGranter;
class ChestRewardsTracker;

// A chest's model. Its controller has the states "Idle" and "Open", and the trigger "Open".
class Chest : public Component {
public:
    void PlayIdle() { _animator->Play("Idle"); }
    // `opened` runs once the lid is up, unless `FinishOpening` comes first.
    void TriggerOpen(std::function<void()> opened) { _opening = Open(std::move(opened)); }
    void FinishOpening();
    bool IsOpening() const { return _isOpening; }
    Vec3 DropRewardPosition() const { return _dropRewardPoint->Position(); }

private:
    Task<> Open(std::function<void()> opened);

    Ref<Animator> _animator;
    Ref<Object> _dropRewardPoint;
    Task<> _opening;
    bool _isOpening = false;

    DESCRIBE(Chest, (Component), _animator, _dropRewardPoint);
};

// What an `OpenChestSequence` presents.
struct ChestOpening {
    HeroRarity Rarity = HeroRarity::Rare;
    std::vector<ChestReward> Rewards;
    std::optional<ChestReward> Additional;
    // Told of each entry as it is granted, when given.
    ChestRewardsTracker* Tracker = nullptr;
    int GecLevel = 0;
    // One card that comes without a tap, a chest or a summary.
    bool IsHeroCardReward = false;
    std::function<void()> Finished;
};

// Presents a chest and grants its contents, an entry for each tap. It is made for one opening, and destroyed by its
// maker once that has finished.
class OpenChestSequence : public Component {
public:
    // In a scene without a granter it plays, and grants nothing.
    void Inject(ChestRewardsGranter* granter) { _granter = granter; }
    void CheckContent() const override;

    void Load(ChestOpening opening);
    // For a scene that has none.
    void AddAudioListener();
    AllChestRewardsPanel& Summary() const { return *_allChestRewardsPanel; }

private:
    bool HasRewards() const { return _applied < _opening.Rewards.size(); }
    bool IsNewHero(const ChestReward& reward) const;
    void Grant(const ChestReward& reward);
    void TryOpenChest();
    bool TrySkipAnimations();
    void ShowReward();
    void SkipRewards();
    void ApplyNextReward();
    void Finish();
    void GetAdditionalCardReward(bool succeeded);

    Ref<DropChestRewardsPanel> _dropChestRewardsPanel;
    Ref<AllChestRewardsPanel> _allChestRewardsPanel;
    Ref<ResourcesView> _resourcesView;
    ChestEvents* _events = nullptr;
    Ref<Camera> _camera;
    OrderedMap<HeroRarity, Ref<Chest>> _chests;
    // The backs of the counter's cards.
    OrderedMap<HeroRarity, Sprite*> _cards;

    ChestRewardsGranter* _granter = nullptr;
    ChestOpening _opening;
    Ref<Chest> _currentChest;
    std::size_t _applied = 0;
    bool _isFinished = false;

    DESCRIBE(OpenChestSequence, (Component), _dropChestRewardsPanel, _allChestRewardsPanel, _resourcesView, _events,
             _camera, _chests, _cards);
};

} // namespace greenhold
