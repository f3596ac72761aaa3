/*
 * Runs a wheel of fortune: it takes the price of a spin, draws a sector by weight, and hands out
 * supplies, a hero card or a chest. Spin settles the outcome at once and raises OnSpinStart, on
 * which the save behaviour writes the spin count and any supplies still owed. GiveReward later
 * shows what was won, and closing the popup or finishing the chest sequence makes the wheel stable
 * again for the next spin. Supplies whose popup never closed are found in the save at the next
 * load and raised through the same RewardPopupClosed event. Chests and cards take another way,
 * through the chest rewards tracker.
 */
#include "game/offers/wheel/WheelOfFortune.h"

#include "engine/async/Waits.h"
#include "engine/base/Random.h"
#include "engine/base/Strings.h"
#include "engine/di/Context.h"
#include "game/campaign/chests/ChestRewardsDistributor.h"
#include "game/campaign/chests/ChestRewardsTracker.h"
#include "game/campaign/chests/OpenChestSequence.h"
#include "game/core/player/Player.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/economy/supplies/Storages.h"
#include "game/presentation/feedback/Feedbacks.h"
#include "game/presentation/windows/WindowsManager.h"

namespace greenhold {
namespace wheel {

void SupplyReward::Validate() const {
    if (SupplyDictionary.empty()) throw Error("a supply reward needs supplies");
    // Zero is refused as well; the load of pending supplies drops such entries, so they would
    // never be handed out after a restart.
    for (const auto& [type, amount] : SupplyDictionary)
        if (amount <= 0) throw Error("the amounts of a supply reward must be above 0");
}

REGISTER(Reward);
REGISTER(SupplyReward);
REGISTER(HeroCardReward);
REGISTER(ChestReward);

} // namespace wheel

REGISTER(WheelOfFortuneData);
REGISTER(WheelOfFortuneBuilding);

namespace {

constexpr const char* SpinCountKey = "wof_spin_count";
constexpr const char* FirstActivationKey = "wof_first_activation";
constexpr const char* PendingSuppliesKey = "wof_pending_supplies";

// Raises a sector's base amount with progress: building materials by player level, caps by both
// levels, DevoCrystal by game level, and the other types not at all. For 10 caps at player level 5
// and game level 3 the factor is 15 and the result 150.
int Scale(SupplyType type, int amount, int playerLevel, int gameLevel) {
    std::int64_t factor = 1;
    switch (type) {
        case SupplyType::Wood:
        case SupplyType::Rocks:
        case SupplyType::Iron:
        case SupplyType::Water: factor = playerLevel; break;
        // Widened before the multiplication, so the product of two ints cannot overflow; the final
        // amount is then clamped to the int range.
        case SupplyType::Caps: factor = std::int64_t{playerLevel} * gameLevel; break;
        case SupplyType::DevoCrystal: factor = gameLevel; break;
        default: break;
    }
    return SaturateToInt(amount * factor);
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    // std::tolower has undefined behaviour for negative values other than EOF, so the char goes
    // through unsigned char first.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

} // namespace

void WheelOfFortuneData::Validate() const {
    if (RewardsPerSector.empty()) throw Error("the wheel needs its sectors' rewards");
    // TargetSection is used as an index only while TestSpin is on, so otherwise its value does not
    // matter.
    if (TestSpin && (TargetSection < 0 || TargetSection >= static_cast<int>(RewardsPerSector.size())))
        throw Error("targetSection is not a sector");
    // With 0, a SpinCount of 0 would already be enough for CanFreeSpin, and each spin of type Gems
    // would cost nothing.
    if (FreeSpinCount < 1) throw Error("freeSpinCount must be above 0");
    if (SpinGemPrice < 0) throw Error("spinGemPrice must not be below 0");
    if (SpinDuration <= 0 || FullSpinNumbers < 0)
        throw Error("spinDuration must be above 0 and fullSpinNumbers not below");
    // Required even when no sector holds a card or a chest, so that such a sector can be added
    // without OpenChest meeting an empty template.
    if (!OpenChestSequence) throw Error("openChestSequence is needed for card and chest sectors");
    if (!BuildingObserver || ShowNotificationLocationObservers.empty())
        throw Error("buildingObserver and a showNotificationLocationObserver are needed");
}

bool WheelReward::IsSupplies() const {
    return dynamic_cast<const wheel::SupplyReward*>(Source) != nullptr;
}

WheelOfFortuneSystem::WheelOfFortuneSystem(const WheelOfFortuneData& data, class WheelOfFortuneBuilding& building,
                                           Storages& storages, WindowsManager& windows,
                                           ChestRewardsDistributor& distributor, ChestRewardsTracker& tracker,
                                           ChestRewardsGranter& granter, LevelEstates& estates, Feedbacks& feedbacks,
                                           Player& player, ScenesSwitcher& scenes)
    : _data(data),
      _building(building),
      _storages(storages),
      _windows(windows),
      _distributor(distributor),
      _tracker(tracker),
      _granter(granter),
      _estates(estates),
      _feedbacks(feedbacks),
      _player(player),
      _gameLevel(std::max(scenes.CompletedLevels(), 0) + 1) {}

void WheelOfFortuneSystem::SetStabilized(bool stabilized) {
    // Listeners hear of real changes only; setting the same state again raises nothing.
    if (std::exchange(_isStabilized, stabilized) != stabilized) StabilizationChanged.Raise(stabilized);
}

bool WheelOfFortuneSystem::CanFreeSpin() const {
    // Free either when enough spins have been collected or when no spin of the other kind than
    // Advertisement has been made yet. An advertisement spin does not touch FirstActivation, so it
    // leaves that first free spin available.
    return SpinCount >= _data.FreeSpinCount || !FirstActivation;
}

bool WheelOfFortuneSystem::CanSpinWithDiamonds() const {
    return _storages[SupplyType::Gems].Count() >= _data.SpinGemPrice;
}

// The one place where a spin is refused; Spin asks it before changing anything. An advertisement
// spin needs only a stable wheel, and gems are counted only when the spin is not free.
Refusal WheelOfFortuneSystem::WhyNotSpin(SpinType type) const {
    if (!_isStabilized) return Refusal::NotYet;
    if (type == SpinType::Gems && !CanFreeSpin() && !CanSpinWithDiamonds()) return Refusal::TooFewGems;
    return Refusal::None;
}

Refusal WheelOfFortuneSystem::Spin(SpinType type) {
    if (const Refusal refusal = WhyNotSpin(type); refusal != Refusal::None) return refusal;
    // Read before SpinCount and FirstActivation change below, because CanFreeSpin depends on both;
    // the event at the end needs the earlier answer too.
    const bool isFree = type == SpinType::Gems && CanFreeSpin();
    if (type == SpinType::Advertisement) {
        ++SpinCount;
    } else {
        if (!isFree) {
            _storages[SupplyType::Gems].Remove(_data.SpinGemPrice);
            // The price is written with what it bought.
            _granter.SaveCount(SupplyType::Gems);
        }
        FirstActivation = true;
        // With FreeSpinCount 5, a count of 5 is spent and becomes 0, and 7 becomes 2. A count of 3
        // grows to 4, also when the spin was the free first one, so that spin already counts
        // towards the next free one.
        SpinCount = SpinCount >= _data.FreeSpinCount ? std::max(SpinCount - _data.FreeSpinCount, 0) : SpinCount + 1;
    }

    _winningSector = _data.TestSpin ? _data.TargetSection : GetWinningSector();
    // The amounts are scaled before the sector is picked, so the supplies put in PendingSupplies
    // are already the final ones.
    const WheelReward reward = GetWheelReward()[_winningSector];
    // Written with the spin count, so that a kill before the popup closes loses neither.
    if (reward.IsSupplies())
        PendingSupplies = reward.Supplies;
    else
        RollChest(reward);
    CustomEvents::SendEvent(WheelOfFortuneEventsCreator::CreateSpinEventData(type, isFree, reward));
    // The save behaviour writes on this event, so the spin count and PendingSupplies must be set
    // before it. Raised earlier, it would save the state from before the win.
    OnSpinStart.Raise(_winningSector);
    // From here WhyNotSpin answers NotYet, until the reward popup closes or the chest sequence
    // finishes.
    SetStabilized(false);
    return Refusal::None;
}

// Draws a number and takes away one weight after another until it falls below zero. With weights
// 1, 3 and 2 the total is 6; a draw of 3 goes to 2 and then to -1, which picks sector 1.
int WheelOfFortuneSystem::GetWinningSector() const {
    std::int64_t total = 0;
    // A weight below 1 counts as 1, so no sector is shut out by its weight. The loop below must
    // use the same floor, or the draw would not fit the total.
    for (const wheel::Reward* reward : _data.RewardsPerSector) total += std::max(reward->Weight, 1);
    std::int64_t draw = Random::Range(0, SaturateToInt(total));
    for (std::size_t sector = 0; sector < _data.RewardsPerSector.size(); ++sector) {
        draw -= std::max(_data.RewardsPerSector[sector]->Weight, 1);
        if (draw < 0) return static_cast<int>(sector);
    }
    // Reached if the draw is not used up by the weights, for instance if it equals the total; the
    // last sector wins then.
    return static_cast<int>(_data.RewardsPerSector.size()) - 1;
}

// Returns one entry per sector in the data's order, so a sector number indexes both lists. Cards
// and chests keep an empty Supplies and are told apart by Source.
std::vector<WheelReward> WheelOfFortuneSystem::GetWheelReward() const {
    std::vector<WheelReward> rewards;
    rewards.reserve(_data.RewardsPerSector.size());
    for (const wheel::Reward* reward : _data.RewardsPerSector) {
        WheelReward scaled{reward, {}};
        if (const auto* supplies = dynamic_cast<const wheel::SupplyReward*>(reward))
            for (const auto& [type, amount] : supplies->SupplyDictionary)
                scaled.Supplies[type] = Scale(type, amount, _player.Level(), _gameLevel);
        rewards.push_back(std::move(scaled));
    }
    return rewards;
}

void WheelOfFortuneSystem::GiveReward() {
    const WheelReward reward = GetWheelReward()[_winningSector];
    _feedbacks.Play(FeedbackType::WheelOfFortuneReward);
    if (reward.IsSupplies()) {
        auto content = std::make_shared<WheelOfFortuneRewardPopupContent>();
        content->Reward = reward.Supplies;
        // The supplies are captured by copy, because the callback runs after this method and its
        // local reward are gone.
        content->Callback = [this, supplies = reward.Supplies] {
            // Cleared before RewardPopupClosed is raised, since the save behaviour writes on that
            // event. In the other order the supplies would stay in the save and be given once more
            // at the next load.
            PendingSupplies.reset();
            SetStabilized(true);
            RewardPopupClosed.Raise(supplies);
        };
        _windows.Open(WindowKey::WheelOfFortuneRewardPopup, std::move(content));
    } else if (_chest) {
        OpenChest();
    }
}

void WheelOfFortuneSystem::RollChest(const WheelReward& reward) {
    // Drops any earlier roll first, so a reward that is neither card nor chest leaves nothing for
    // GiveReward to open.
    _chest.reset();
    const auto* card = dynamic_cast<const wheel::HeroCardReward*>(reward.Source);
    const auto* chest = dynamic_cast<const wheel::ChestReward*>(reward.Source);
    if (!card && !chest) return;
    const HeroRarity rarity = card ? ToRarity(card->ChestRewardType) : chest->ChestRewardConfig.Rarity;
    ChestOpening& opening = _chest.emplace(
        ChestOpening{.Rarity = rarity,
                     .Rewards = card ? _distributor.GetHeroCardsReward(rarity, 1) : _distributor.GetRewards(rarity),
                     .Additional = _distributor.GetAdditionalReward(rarity),
                     .IsHeroCardReward = card != nullptr});
    // What a kill leaves of it is granted at the next start.
    _tracker.FillRewards(rarity, opening.Rewards, opening.Additional, false);
}

void WheelOfFortuneSystem::OpenChest() {
    // Moves the roll out and leaves _chest empty, so it cannot be opened twice. There must be a
    // roll to take: GiveReward tests _chest before it calls this.
    ChestOpening opening = *std::exchange(_chest, {});
    opening.Tracker = &_tracker;
    opening.GecLevel = _estates.GetGroupLevel(EstateGroup::GEC);
    opening.Finished = [this] {
        SetStabilized(true);
        // The sequence is destroyed from its own Finished callback, together with the object that
        // owns it.
        if (_sequence) Destroy(_sequence->Owner());
    };
    _sequence = Instantiate(_data.OpenChestSequence);
    _sequence->Load(std::move(opening));
}

// Subscribes first and reads afterwards, so that supplies left from an earlier run, raised by
// PutAwayPending, also reach OnAppSave and leave the save.
LoadingResultType WheelOfFortuneSaveBehaviour::Load() {
    _wheel.OnSpinStart.Subscribe(this, [this](int) { OnAppSave(); });
    // The stock's listeners write it in this same frame.
    _wheel.RewardPopupClosed.Subscribe(this, [this](const auto&) { OnAppSave(); });
    // A missing count keeps the system's current value, and the allowed range starts at 0, since a
    // negative count would push the next free spin further away.
    _wheel.SpinCount = _saves.LoadWithin(SpinCountKey, _wheel.SpinCount, 0, IntMax, SaveGroup::Default);
    if (const auto first = _saves.TryLoad<bool>(FirstActivationKey, SaveGroup::Default))
        _wheel.FirstActivation = *first;
    if (auto pending = _saves.TryLoad<OrderedMap<SupplyType, int>>(PendingSuppliesKey, SaveGroup::Default)) {
        // Both negative and zero amounts are removed, but only negative ones are reported as left
        // out.
        pending->RemoveIf([this](const auto& entry) {
            if (entry.second < 0)
                _saves.LeaveOut(PendingSuppliesKey, fmt::format("{} {}", entry.second, entry.first),
                                SaveGroup::Default);
            return entry.second <= 0;
        });
        if (!pending->empty()) {
            _wheel.PendingSupplies = std::move(*pending);
            PutAwayPending();
        }
    }
    return LoadingResultType::OK;
}

void WheelOfFortuneSaveBehaviour::OnAppSave() {
    _saves.Save(SpinCountKey, _wheel.SpinCount, SaveGroup::Default);
    _saves.Save(FirstActivationKey, _wheel.FirstActivation, SaveGroup::Default);
    if (_wheel.PendingSupplies)
        _saves.Save(PendingSuppliesKey, *_wheel.PendingSupplies, SaveGroup::Default);
    else
        _saves.DeleteKey(PendingSuppliesKey, SaveGroup::Default);
}

// Hands out supplies that were won in an earlier run but never confirmed. It waits for the
// storages to be loaded, so the listeners do not add to a stock that is still to be read.
Task<> WheelOfFortuneSaveBehaviour::PutAwayPending() {
    co_await While([this] { return !_storages.IsLoaded(); });
    // Tested again after the wait, because a popup closed in the meantime may have cleared them.
    if (!_wheel.PendingSupplies) co_return;
    // Emptied before the event, for the same reason as in the popup's callback: the save that
    // follows must no longer hold them.
    const OrderedMap<SupplyType, int> supplies = *std::exchange(_wheel.PendingSupplies, {});
    _wheel.RewardPopupClosed.Raise(supplies);
}

namespace WheelOfFortuneEventsCreator {

// Names the reward by its content: a single supply by its own type, several as "resources", a card
// or chest by its rarity with a suffix. Any other kind leaves the name empty. A free spin is
// reported as "free" in place of its type.
AnalyticsEventData CreateSpinEventData(SpinType type, bool isFree, const WheelReward& reward) {
    std::string name;
    if (reward.IsSupplies())
        name = reward.Supplies.size() == 1 ? Lower(EnumName(reward.Supplies.begin()->first)) : "resources";
    else if (const auto* card = dynamic_cast<const wheel::HeroCardReward*>(reward.Source))
        name = Lower(EnumName(ToRarity(card->ChestRewardType))) + "_card";
    else if (const auto* chest = dynamic_cast<const wheel::ChestReward*>(reward.Source))
        name = Lower(EnumName(chest->ChestRewardConfig.Rarity)) + "_chest";
    return {"spin_get", {{"type", isFree ? std::string("free") : Lower(EnumName(type))}, {"reward", name}}};
}

AnalyticsEventData CreatePopupEventData() {
    return {"spin_popup", {{"type", "open"}}};
}

} // namespace WheelOfFortuneEventsCreator

// Binds the wheel and its saves; the building is the scene's.
class WheelOfFortuneSystemInstaller : public Installer {
public:
    void Validate() const {
        if (!_data || !_building) throw Error("data and building are needed");
    }

private:
    void Install(Container& container) override {
        // std::cref and std::ref pass the data and the building as references, so the system works
        // with the asset and the scene's own building, not with copies. Both are dereferenced
        // here, which is why Validate demands them.
        container.Bind<WheelOfFortuneSystem>(std::cref(*_data), std::ref(*_building)).NonLazy();
        container.Bind<WheelOfFortuneSaveBehaviour>();
    }

    WheelOfFortuneData* _data = nullptr;
    Ref<WheelOfFortuneBuilding> _building;

    DESCRIBE(WheelOfFortuneSystemInstaller, (Installer), _data, _building);
};

REGISTER(WheelOfFortuneSystemInstaller);

} // namespace greenhold
