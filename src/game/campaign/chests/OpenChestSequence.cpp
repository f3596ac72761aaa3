/*
 * Leads the player through one chest, from the closed lid to the summary of its rewards. A tap
 * either cuts short what is playing or opens the chest for the next reward; the card then flies
 * out, and its landing grants the reward. _applied is both the index of the reward on show and the
 * number granted so far, and it moves on only in ApplyNextReward. Finish follows when none are
 * left, after a tap or a skip.
 */
#include "game/campaign/chests/OpenChestSequence.h"

#include "engine/async/Waits.h"
#include "engine/audio/AudioSource.h"
#include "game/campaign/chests/ChestRewardsTracker.h"

namespace greenhold {

REGISTER(Chest);
REGISTER(OpenChestSequence);

void Chest::FinishOpening() {
    _isOpening = false;
    // The cancelled task can no longer call its callback, so whoever ends the opening early has to
    // show the reward itself.
    _opening.Cancel();
    _animator->ResetTrigger("Open");
    // A normalised time of 1 is the end of the state, with the lid already up.
    _animator->Play("Open", 0, 1);
}

Task<> Chest::Open(std::function<void()> opened) {
    constexpr float SettlingSeconds = 0.5f;
    _isOpening = true;
    _animator->SetTrigger("Open");
    // The animator acts on the trigger only at its next update; before that, the length read below
    // would be that of the old state.
    co_await NextFrame();
    // The reward comes half a second before the animation ends: with a state of 2 seconds, after
    // 1.5.
    co_await Delay(_animator->StateLength() - SettlingSeconds);
    _isOpening = false;
    opened();
}

void OpenChestSequence::CheckContent() const {
    if (!_dropChestRewardsPanel || !_allChestRewardsPanel || !_resourcesView || !_events || !_camera)
        throw Error("it needs both panels, a resourcesView, events and a camera");
    for (const HeroRarity rarity : {HeroRarity::Rare, HeroRarity::Epic, HeroRarity::Legendary})
        if (!_chests.Contains(rarity) || !_cards.Contains(rarity)) throw Error("it lacks the {} chest or card", rarity);
}

void OpenChestSequence::Load(ChestOpening opening) {
    _opening = std::move(opening);
    for (const auto& [rarity, chest] : _chests) chest->Owner().SetActive(rarity == _opening.Rarity);
    _currentChest = _chests.At(_opening.Rarity);
    _currentChest->PlayIdle();
    if (_granter) _resourcesView->Load(_granter->GetStorages());
    _resourcesView->BindResources();
    _dropChestRewardsPanel->Load(
        static_cast<int>(_opening.Rewards.size()), _cards.At(_opening.Rarity), [this] { TryOpenChest(); },
        [this] { SkipRewards(); });
    // A lone hero card opens itself at once, with no tap.
    if (!_opening.IsHeroCardReward) return;
    _currentChest->Owner().SetLocalPosition({0, -100, 0});
    TryOpenChest();
}

void OpenChestSequence::AddAudioListener() {
    _camera->Owner().GetOrAdd<AudioListener>();
}

bool OpenChestSequence::IsNewHero(const ChestReward& reward) const {
    return _granter ? _granter->Unlocks(reward) : reward.Hero && reward.Hero->IsNewHero;
}

void OpenChestSequence::Grant(const ChestReward& reward) {
    if (_granter) _granter->Grant(SimpleChestReward::Of(reward), _opening.GecLevel);
}

void OpenChestSequence::TryOpenChest() {
    if (TrySkipAnimations()) return;
    if (!HasRewards()) return Finish();
    _dropChestRewardsPanel->TryHideCurrentPresentation();
    _currentChest->TriggerOpen([this] { ShowReward(); });
    _events->ChestOpened.Raise();
}

// A tap while the lid is moving skips both stages: the lid jumps open, ShowReward starts the
// flight, and the code below then ends that flight too.
bool OpenChestSequence::TrySkipAnimations() {
    if (_currentChest->IsOpening()) {
        _currentChest->FinishOpening();
        ShowReward();
    }
    DropChestRewardAnimation& flight = _dropChestRewardsPanel->Animation();
    if (!flight.IsPlaying()) return false;
    flight.Finish();
    return true;
}

void OpenChestSequence::ShowReward() {
    const ChestReward& reward = _opening.Rewards.at(_applied);
    // Closing the new-hero panel of the last reward goes straight on to the finish, without
    // another tap.
    if (IsNewHero(reward))
        _dropChestRewardsPanel->CreateUnlockNewHero(reward, [this, isLast = &reward == &_opening.Rewards.back()] {
            if (isLast) SkipRewards();
        });
    const Vec2 start(_camera->WorldToScreenPoint(_currentChest->DropRewardPosition()));
    _dropChestRewardsPanel->GetReward(reward, start, [this] { ApplyNextReward(); });
    _events->CardDropped.Raise();
}

void OpenChestSequence::SkipRewards() {
    // Ends a flight in progress first, so that its landing grants its own reward. With 4 rewards
    // and the second in flight, _applied goes from 1 to 2, and the loop grants the last two.
    TrySkipAnimations();
    while (HasRewards()) ApplyNextReward();
    Finish();
}

void OpenChestSequence::ApplyNextReward() {
    const ChestReward& reward = _opening.Rewards.at(_applied++);
    Grant(reward);
    // Struck off only after the grant, so the tracker holds the entry until it has been paid out.
    if (_opening.Tracker) _opening.Tracker->TryRemoveReward(reward);
}

void OpenChestSequence::Finish() {
    // Taps, the skip button and a closing hero panel can all lead here; only the first call
    // counts.
    if (std::exchange(_isFinished, true)) return;
    _dropChestRewardsPanel->Owner().SetActive(false);
    _currentChest->Owner().SetActive(false);
    if (_opening.IsHeroCardReward) {
        if (_opening.Finished) _opening.Finished();
        return;
    }
    std::function<void(bool)> takeAdditional;
    if (_opening.Additional) takeAdditional = [this](bool succeeded) { GetAdditionalCardReward(succeeded); };
    _allChestRewardsPanel->Owner().SetActive(true);
    _allChestRewardsPanel->Load(_opening.Rewards, takeAdditional, _opening.Finished);
}

void OpenChestSequence::GetAdditionalCardReward(bool succeeded) {
    if (!succeeded || !_opening.Additional) return;
    // Taken out of the opening as it is read, so a second call finds nothing to grant.
    const ChestReward reward = *std::exchange(_opening.Additional, std::nullopt);
    if (IsNewHero(reward)) _dropChestRewardsPanel->CreateUnlockNewHero(reward, {});
    Grant(reward);
    if (_opening.Tracker) _opening.Tracker->TryRemoveAdditionalReward();
    _allChestRewardsPanel->UpdateAdditionalCardReward(reward);
}

} // namespace greenhold
