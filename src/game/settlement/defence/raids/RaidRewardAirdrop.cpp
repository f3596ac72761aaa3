/*
 * Rewards a won raid with a chest that pays caps when tapped, and keeps unpaid chests across
 * sessions. TDRaidRewardAirdrop creates the chests and announces them; the opener turns a tap into
 * Open, and the chest then pays partway through its opening and reports its end, upon which it is
 * destroyed. Changed follows a drop, a payout and a finished restore, and the save behaviour
 * answers it by storing the chests that have not paid. Notifications follow Dropped and Picked.
 */
#include "game/settlement/defence/raids/RaidRewardAirdrop.h"

#include "engine/async/Waits.h"
#include "engine/base/Error.h"
#include "engine/base/Time.h"
#include "engine/di/Container.h"
#include "game/economy/supplies/Storages.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/camera/TapTap.h"
#include "game/settlement/defence/raids/TowerDefenceRunner.h"

namespace greenhold::settlement {
namespace {

constexpr std::string_view SaveKey = "RaidRewardAirdropChestSaveData";
constexpr float DropDelay = 0.05f;
constexpr float DropRestoreDelay = 1;
constexpr float FocusSeconds = 1;
// Applies to a fresh drop only; a restored chest takes its saved rotation.
const Vec3 ChestTurn(0, 300, 0);

} // namespace

REGISTER(TDRaidRewardAirdropConfig);
REGISTER(TdRaidRewardAirdropChest);

void TDRaidRewardAirdropConfig::Validate() const {
    if (!RewardAirdropChest) throw Error("rewardAirdropChest is needed");
}

// Opening reads the length of the open clip unchecked, so the clip is required. The tap clip is
// optional: without it PlayAnimation does nothing.
void TdRaidRewardAirdropChest::Validate() const {
    if (!_openClip) throw Error("an openClip is needed");
    if (_openChestEventDelay < 0 || _animationLoopsCount < 0)
        throw Error("openChestEventDelay and animationLoopsCount must be 0 or more");
}

void TdRaidRewardAirdropChest::OnCreate() {
    _player = Owner().GetInChildren<ClipPlayer>(Inactive::Include);
}

// The flag goes up before the coroutine starts, so a second call cannot pay again.
void TdRaidRewardAirdropChest::Open(std::function<void(int)> reward) {
    if (IsOpened) return;
    IsOpened = true;
    Opening(std::move(reward));
}

// Pays after the event delay, or at the end of the clip if that comes sooner. With a clip of 2
// seconds and a delay of 0.5 it pays at 0.5, waits 2 * 2 - 0.5 = 3.5 more and finishes at 4, twice
// the clip's length. Without a player the timing and the payment stay the same.
Task<> TdRaidRewardAirdropChest::Opening(std::function<void(int)> reward) {
    const float length = _openClip.Clip->Length;
    if (_player) _player->Play(_openClip).SetNormalizedTime(0);
    co_await Delay(std::min(_openChestEventDelay, length));
    // Must be set before Paid is raised: Paid leads to a save, and GetSaveData leaves the chest
    // out only once this is true.
    IsPaid = true;
    reward(RewardValue);
    Paid.Raise(*this);
    co_await Delay(std::max(2 * length - _openChestEventDelay, 0.f));
    // Comes last because the airdrop's handler destroys the chest.
    OpenFinished.Raise(*this);
}

void TdRaidRewardAirdropChest::PlayAnimation() {
    if (_isWiggling || IsOpened || !_tapClip || !_player) return;
    Wiggle();
}

// Blocks further wiggles for the clip's length times the loop count: 0.5 seconds and 3 loops give
// 1.5.
Task<> TdRaidRewardAirdropChest::Wiggle() {
    _isWiggling = true;
    _player->Play(_tapClip).SetNormalizedTime(0);
    co_await Delay(_tapClip.Clip->Length * static_cast<float>(_animationLoopsCount));
    _isWiggling = false;
    // If the chest was opened meanwhile, the player is on the open clip and must not be stopped.
    if (!IsOpened) _player->Stop();
}

void TDRaidRewardAirdrop::Initialize() {
    _progression.RaidFinished.Subscribe(this, &TDRaidRewardAirdrop::TryCreateChest);
}

void TDRaidRewardAirdrop::TryCreateChest(TDRaid& raid, bool victory, Vec3 position) {
    if (victory) DropAfterRaid(position, raid.Power() * RewardPerPower);
}

// CreateChest does not raise Changed itself, so it is raised here, once the new chest is in the
// list to be saved.
Task<> TDRaidRewardAirdrop::DropAfterRaid(Vec3 position, int reward) {
    co_await Delay(DropDelay);
    CreateChest(position, Euler(ChestTurn), reward);
    Changed.Raise();
}

// Serves both fresh and restored chests. Dropped is raised last, so its listeners get a chest that
// has its reward and is already listed.
TdRaidRewardAirdropChest& TDRaidRewardAirdrop::CreateChest(Vec3 position, Quat rotation, int rewardValue) {
    TdRaidRewardAirdropChest& chest = Instantiate(_config.RewardAirdropChest, position, rotation);
    chest.SetReward(rewardValue);
    chest.OpenFinished.Subscribe(this, &TDRaidRewardAirdrop::OnOpenFinished);
    chest.Paid.Subscribe(this, [this](TdRaidRewardAirdropChest&) { Changed.Raise(); });
    _chests.emplace_back(&chest);
    Dropped.Raise(chest);
    return chest;
}

// Takes the list by value, so the coroutine owns it during the wait. With nothing saved there is
// nothing to protect, and saving is allowed at once.
Task<> TDRaidRewardAirdrop::CreateChests(std::optional<std::vector<RaidRewardAirdropChestSaveData>> saved) {
    if (!saved) {
        IsChestLoaded = true;
        co_return;
    }
    co_await Delay(DropRestoreDelay);
    for (const RaidRewardAirdropChestSaveData& chest : *saved)
        CreateChest(chest.Position, chest.Rotation, chest.RewardValue);
    // Has to precede Changed, since OnAppSave writes nothing while this is false.
    IsChestLoaded = true;
    // One that dropped while the saved ones were not back was not saved then.
    Changed.Raise();
}

// A chest that is opening but has not paid yet is still included, so quitting at that moment does
// not lose its reward.
std::vector<RaidRewardAirdropChestSaveData> TDRaidRewardAirdrop::GetSaveData() const {
    std::vector<RaidRewardAirdropChestSaveData> saved;
    for (const Ref<TdRaidRewardAirdropChest>& chest : _chests) {
        // One that has paid would pay again if it came back.
        if (!chest || chest->IsPaid) continue;
        saved.push_back({chest->RewardValue, chest->Owner().Position(), chest->Owner().Rotation()});
    }
    return saved;
}

void TDRaidRewardAirdrop::OnOpenFinished(TdRaidRewardAirdropChest& chest) {
    chest.OpenFinished.Unsubscribe(this, &TDRaidRewardAirdrop::OnOpenFinished);
    // Listeners are told while the chest still exists, because the notifications use it as their
    // key.
    Picked.Raise(chest);
    Destroy(chest.Owner());
    std::erase(_chests, &chest);
}

TdRaidRewardAirdropChestOpener::TdRaidRewardAirdropChestOpener(TapTap& tapTap, Storages& storages, ISaveLoad& saveLoad)
    : _storages(storages), _saveLoad(saveLoad) {
    tapTap.Tap.Subscribe(this, [this](Object& tapped, Vec3) { OnTap(tapped); });
}

void TdRaidRewardAirdropChestOpener::OnTap(Object& tapped) {
    // Opens at most one chest per frame, however many taps are reported in it.
    if (_lastOpenedFrame == Time::FrameCount()) return;
    auto* chest = tapped.Get<TdRaidRewardAirdropChest>();
    if (!chest || chest->IsOpened) return;
    _startPosition = chest->Owner().Position();
    _lastOpenedFrame = Time::FrameCount();
    chest->Open([this](int value) {
        Storage& caps = _storages[SupplyType::Caps];
        caps.PutFromSource(*this, value);
        // The caps are stored within the reward call, before Paid makes the airdrop store its list
        // without this chest.
        _saveLoad.Save(EnumName(SupplyType::Caps), caps.CountWithIncoming(), SaveGroup::Storages);
    });
}

// Only starts the restore and returns OK without waiting for it; the chests appear after
// DropRestoreDelay.
LoadingResultType TDRaidRewardAirdropChestsSaveBehaviour::Load() {
    _airdrop.CreateChests(_saveLoad.TryLoad<std::vector<RaidRewardAirdropChestSaveData>>(SaveKey, SaveGroup::Default));
    // A chest is the reward of a raid that is saved as won, and its caps are saved as it pays them.
    _airdrop.Changed.Subscribe(this, &TDRaidRewardAirdropChestsSaveBehaviour::OnAppSave);
    return LoadingResultType::OK;
}

void TDRaidRewardAirdropChestsSaveBehaviour::OnAppSave() {
    // During the restore the stored chests are not yet back, and are kept as they are.
    if (_airdrop.IsChestLoaded) _saveLoad.Save(SaveKey, _airdrop.GetSaveData(), SaveGroup::Default);
}

// Removes the stored list only; chests standing in the scene are left alone.
void TDRaidRewardAirdropChestsSaveBehaviour::PerformLocationComplete() {
    _saveLoad.DeleteKey(SaveKey, SaveGroup::Default);
}

RaidRewardAirdropNotifications::RaidRewardAirdropNotifications(TDRaidRewardAirdrop& airdrop,
                                                               InGameNotifications& notifications)
    : _notifications(notifications) {
    // Restored chests pass through Dropped as well, so they get their notifications back without
    // being saved with them.
    airdrop.Dropped.Subscribe(this, [this](TdRaidRewardAirdropChest& chest) {
        _entries[&chest] = _notifications.AddNotification(InGameNotificationType::RaidRewardAirdrop, &chest.Owner());
    });
    // Picked comes when the opening has finished, so the notification outlasts the payment by the
    // rest of the animation.
    airdrop.Picked.Subscribe(this, [this](TdRaidRewardAirdropChest& chest) {
        if (const auto* entry = _entries.Find(&chest)) _notifications.Notifications.Remove(*entry);
        _entries.Remove(&chest);
    });
}

namespace {

class RaidRewardAirdropNotificationHandler : public NotificationClickHandlerSO {
public:
    std::unique_ptr<NotificationClick> MakeClick(Container& scene) const override { return scene.Create<Show>(); }

private:
    struct Show : NotificationClick {
        explicit Show(CameraController& camera) : Camera(camera) {}

        void HandleClick(const InGameNotification& notification, Scope*) override {
            // The object behind the notification may be absent, and the click then does nothing.
            if (!notification.Reason) return;
            Camera.LookAt(notification.Reason->Position(), FocusSeconds);
            if (auto* chest = notification.Reason->Get<TdRaidRewardAirdropChest>()) chest->PlayAnimation();
        }

        CameraController& Camera;
    };

    DESCRIBE(RaidRewardAirdropNotificationHandler, (NotificationClickHandlerSO));
};

REGISTER(RaidRewardAirdropNotificationHandler);

} // namespace
} // namespace greenhold::settlement
