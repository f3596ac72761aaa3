/*
 * Runs the pets from save to scene. SetUp goes through the spawns, placing unlocked pets, boxing
 * those freed by ads and waiting on the triggers of the rest; it needs both Initialize and Restore
 * to have run. Unlock turns a locked pet into a placed one, OnSecond offers rewards, and
 * CollectReward pays them out and restarts the countdown. Levels are kept by pet id, bodies and
 * boxes by the pet's address. PetsSaveBehaviour writes the state back when an event is raised, so
 * the state has to be changed before its event.
 */
#include "game/settlement/pets/Pets.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/di/Context.h"
#include "engine/tween/Tween.h"
#include "game/campaign/indicators/InWorldIndicatorsFactory.h"
#include "game/core/ads/AdsWatchedObserver.h"
#include "game/core/saves/SavesDispatcher.h"
#include "game/core/startup/Instantiator.h"
#include "game/core/time/GameTimeService.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/economy/supplies/SuppliesSettings.h"
#include "game/presentation/effects/VFXFactory.h"
#include "game/settlement/actors/CharacterRig.h"
#include "game/settlement/drops/CollectablesDropper.h"
#include "game/settlement/pets/PetBehaviour.h"

namespace greenhold::settlement {
namespace {

// Both keys hold a map from pet id to a number; under another key the existing saves would not be
// found.
constexpr std::string_view PetLevelsKey = "pet_levels";
constexpr std::string_view PetRewardTimesKey = "pets_lastreward";
constexpr float BoxShrinkSeconds = 0.8f;
constexpr float RewardScatterRadius = 5;
// Over a box, in metres.
const Vec3 BoxIndicatorOffset{0, 2.5f, 0};
const Vec3 PuffOffset{0, 1, 0};

} // namespace

REGISTER(Pet);
REGISTER(PetsSettings);
REGISTER(PetAreaData);
REGISTER(PetSpawn);
REGISTER(PetWindowContentProvider);

const AdsWatchedObserver* Pet::AdsUnlocker() const {
    // Null both for a pet with no unlocker and for one whose unlocker is of another kind, so
    // callers can test for a boxed pet with this alone.
    return dynamic_cast<const AdsWatchedObserver*>(Unlocker);
}

void Pet::Validate() const {
    if (!Prefab) throw Error("it needs a prefab");
    if (Levels.empty()) throw Error("it needs at least one level");
    for (const PetLevel& level : Levels) {
        if (level.UpgradeRequirementAmount < 0 || level.RewardCountdown < 0 || level.RewardAmount < 0)
            throw Error("a level's price, countdown and reward must not be negative");
        // A level may bring nothing: Undefined passes as long as the amount is 0.
        if (level.Reward == SupplyType::Undefined && level.RewardAmount > 0)
            throw Error("a level that rewards needs the supply of its reward");
    }
}

void PetsSettings::Validate() const {
    for (const Pet* pet : Pets) {
        if (!pet) throw Error("a pet of the list is missing");
        // The count includes the pet itself, so 1 is the normal result. Levels and reward times
        // are saved by id, and two pets with one id would share them.
        if (std::ranges::count(Pets, pet->Id, &Pet::Id) > 1) throw Error("pet id {} is taken twice", pet->Id);
    }
}

void PetAreaData::Validate() const {
    // Written as a negation so that a NaN radius is refused too.
    if (!(Radius > 0)) throw Error("radius must be above 0");
}

void PetSpawn::Inject(Pets& pets) {
    // SetUp reads the list of spawns, so a spawn has to be injected before it runs to get its pet
    // or box.
    pets.AddSpawn(*this);
}

void PetSpawn::Validate() const {
    if (!_pet || !_areaData) throw Error("it needs a pet and its areaData");
    // ShowBox instantiates the box without a null check.
    if (_pet->AdsUnlocker() && !_box) throw Error("a pet freed by ads needs its box");
}

std::shared_ptr<WindowContent> PetWindowContentProvider::GetContent() {
    return BoxedPet ? std::make_shared<PetUnlockPopupContent>(*BoxedPet) : nullptr;
}

Pets::Pets(Instantiator& instantiator, InWorldIndicatorsFactory& indicators, GameTimeService& time,
           CollectablesDropper& dropper, const SuppliesSettings& supplies, VFXFactory& vfx,
           const PetsSettings& settings, GameObserversUpdater& triggers)
    : _instantiator(instantiator),
      _indicators(indicators),
      _time(time),
      _dropper(dropper),
      _supplies(supplies),
      _vfx(vfx),
      _settings(settings),
      _triggers(triggers) {
    // Ticks that come before SetUp do nothing, as no pet is active yet.
    _time.EverySecondTick.Subscribe(this, &Pets::OnSecond);
}

void Pets::Initialize() {
    _isInitialized = true;
    if (_isRestored) SetUp();
}

void Pets::SetUp() {
    for (const PetSpawn* spawn : _spawns) {
        const Pet& pet = *spawn->GetPet();
        // Compared by address. Restore gives levels only to the pets of the settings, so a pet
        // outside them would have none to go by.
        if (std::ranges::find(_settings.Pets, &pet) == _settings.Pets.end())
            throw Error("the pet of spawn '{}' is not among the settings' pets", spawn->Owner().Path());
        if (IsUnlocked(pet)) {
            // A pet without an unlocker counts as unlocked even at -1, the level Restore gives it
            // when the saves have none. It needs a real level, or GetPetLevelData would return
            // null and it would never offer a reward.
            if (GetPetLevel(pet) < 0) _levels[pet.Id] = 0;
            Place(*spawn);
            // Place has just set the time to now; the saved one replaces it, so the countdown goes
            // on from the last session.
            if (const auto saved = _savedRewardTimes.find(pet.Id); saved != _savedRewardTimes.end())
                _activePets.At(&pet).LastRewardTime = saved->second;
        } else if (pet.AdsUnlocker()) {
            ShowBox(*spawn);
        } else {
            // A trigger that has already fired is handled at once, and only one that has not is
            // listened to.
            if (_triggers.IsHappened(*pet.Unlocker))
                OnUnlockTriggered(*pet.Unlocker);
            else
                _triggers.AddListener(*pet.Unlocker, this, &Pets::OnUnlockTriggered, 0);
        }
    }
    // Lets the reminder tracker past its wait, now that the boxes exist.
    Initialized = true;
    // Set only after the loop. While it is false, Place raises no RewardTimeChanged, which could
    // write the present time over a saved one not yet put back.
    _isSetUp = true;
}

void Pets::Dispose() {
    Unlocked.Clear();
    LevelUp.Clear();
    RewardTimeChanged.Clear();
}

int Pets::GetPetLevel(const Pet& pet) const {
    // A missing entry and a stored -1 read the same: locked.
    const int* level = _levels.Find(pet.Id);
    return level ? *level : -1;
}

const PetLevel* Pets::GetPetLevelData(const Pet& pet, int level) const {
    // Negative levels are turned away before the cast to an unsigned index, where -1 would become
    // a huge number.
    if (level < 0 || level >= static_cast<int>(pet.Levels.size())) return nullptr;
    return &pet.Levels[static_cast<std::size_t>(level)];
}

bool Pets::IsUnlocked(const Pet& pet) const {
    return !pet.Unlocker || GetPetLevel(pet) >= 0;
}

bool Pets::CanUnlock(const Pet& pet) const {
    // A pet without an unlocker is never released this way, even while its level is still -1.
    return pet.Unlocker && GetPetLevel(pet) == -1 && _triggers.IsHappened(*pet.Unlocker);
}

bool Pets::HasReward(const Pet& pet) const {
    const ActivePet* active = _activePets.Find(&pet);
    return active && active->HasReward;
}

InWorldIndicator* Pets::RewardIndicatorOf(const Pet& pet) const {
    const ActivePet* active = _activePets.Find(&pet);
    return active && active->HasReward ? active->RewardIndicator.Get() : nullptr;
}

Object* Pets::FocusOf(const Pet& pet) const {
    if (const LockedPet* locked = _lockedPets.Find(&pet); locked && locked->Box) return locked->Box.Get();
    if (const ActivePet* active = _activePets.Find(&pet); active && active->Behaviour)
        return &active->Behaviour->Owner();
    return nullptr;
}

void Pets::OnUnlockTriggered(const GameObserver& trigger) {
    // The listener is told only which trigger fired, so the pet is found through the spawn whose
    // pet holds that very object.
    const auto spawn =
        std::ranges::find(_spawns, &trigger, [](const PetSpawn* each) { return each->GetPet()->Unlocker; });
    if (spawn != _spawns.end()) Unlock(*(*spawn)->GetPet());
}

void Pets::ShowBox(const PetSpawn& spawn) {
    const Pet& pet = *spawn.GetPet();
    Object& box = Instantiate(*spawn.Box(), &_instantiator.GetInstantiateHolder());
    box.SetName(fmt::format("PetBox-{}", pet.Id));
    Instantiator::ApplyInstantiate(box, spawn.Owner().Position(), spawn.Owner().Rotation());
    if (auto* provider = box.GetInChildren<PetWindowContentProvider>(Inactive::Include)) {
        provider->BoxedPet = &pet;
        // Evaluated whenever CanOpen is asked, so the box becomes openable once the trigger fires,
        // with no update here.
        provider->CanOpenCallback = [this, &pet] { return CanUnlock(pet); };
    }
    InWorldAdsIndicator& indicator =
        _indicators.Create(box, BoxIndicatorOffset, pet.AdsUnlocker()->WatchedCount(), false);
    _lockedPets[&pet] = {.Box = &box, .Indicator = &indicator};
}

void Pets::Unlock(const Pet& pet) {
    // Sets the level to 0 whatever it was, so callers must make sure the pet is still locked. It
    // comes before the event because the save handler reads the levels at once.
    _levels[pet.Id] = 0;
    Unlocked.Raise(pet);
    if (LockedPet* locked = _lockedPets.Find(&pet)) {
        // A copy, since removing the entry makes the pointer into the map unusable. With the entry
        // gone, FocusOf no longer returns the box while it shrinks.
        const LockedPet boxed = *locked;
        _lockedPets.Remove(&pet);
        if (boxed.Box) {
            _vfx.Create(VFXType::Puf, boxed.Box->Position() + PuffOffset, NoRotation, true);
            // Not awaited: the pet is placed below while its box is still shrinking.
            RemoveBox(boxed.Box);
        }
        if (boxed.Indicator) {
            boxed.Indicator->Owner().SetActive(false);
            _indicators.Remove(boxed.Indicator);
        }
    }
    const auto spawn = std::ranges::find(_spawns, &pet, &PetSpawn::GetPet);
    if (spawn != _spawns.end()) Place(**spawn);
    Log::Info("[Pets] pet {} came out", pet.Id);
}

Task<> Pets::RemoveBox(Ref<Object> box) {
    co_await Tween::Scale(this, box, 0.f, BoxShrinkSeconds);
    // Checked again, as the box may have been destroyed during the tween.
    if (box) Destroy(*box);
}

void Pets::Upgrade(const Pet& pet) {
    int* level = _levels.Find(pet.Id);
    if (!level) return;
    // With three levels the highest is 2, and an upgrade from there is refused. The size is cast
    // before the subtraction to keep the comparison signed.
    if (*level >= static_cast<int>(pet.Levels.size()) - 1)
        return Log::Warning("Upgrade failed: Pet {} is already at max level.", pet.Id);
    ++*level;
    LevelUp.Raise(pet);
}

void Pets::Place(const PetSpawn& spawn) {
    const Pet& pet = *spawn.GetPet();
    // One body per pet: a second call leaves the first untouched.
    if (_activePets.Contains(&pet)) return;
    // Asleep, so that its own context hears of its area and its kind before anything in it wakes.
    PetBehaviour& behaviour = Instantiate(pet.Prefab, &_instantiator.GetInstantiateHolder());
    Object& body = behaviour.Owner();
    body.SetName(fmt::format("Pet-{}", pet.Id));
    auto& context = body.Require<Context>();
    context.GetContainer().BindInstance(*spawn.AreaData());
    context.GetContainer().BindInstance(pet);
    context.Run();
    Instantiator::ApplyInstantiate(body, spawn.Owner().Position(), spawn.Owner().Rotation());
    // Counting starts at the placing, so a new pet waits a full countdown before its first offer.
    _activePets[&pet] = {.Behaviour = &behaviour, .LastRewardTime = _time.ElapsedSeconds};
    if (_isSetUp) RewardTimeChanged.Raise(pet);
}

// With a last reward at second 100 and a countdown of 60, second 160 offers nothing and second 161
// does. The sum is made in long long so that large values cannot overflow an int. A pet with a
// reward still on offer is skipped, so offers do not pile up.
void Pets::OnSecond() {
    for (auto& [pet, active] : _activePets) {
        if (active.HasReward || !active.Behaviour) continue;
        const PetLevel* level = GetPetLevelData(*pet);
        // Equality is not enough: the countdown must be passed.
        if (level && static_cast<long long>(active.LastRewardTime) + level->RewardCountdown < _time.ElapsedSeconds)
            OfferReward(*pet, active);
    }
}

void Pets::OfferReward(const Pet& pet, ActivePet& active) {
    active.HasReward = true;
    // Dereferenced without a check because OnSecond has already found this level's data.
    const PetLevel& level = *GetPetLevelData(pet);
    const float height = active.Behaviour->Height();
    InWorldIndicator& indicator =
        _indicators.Create(active.Behaviour->Owner(), Vec3(0, height, 0), _supplies.GetIcon(level.Reward), 0);
    active.RewardIndicator = &indicator;
    indicator.Owner().SetName(fmt::format("PetReward-{}", pet.Id));
    // Captures the pet's address, which outlasts this call, and not the ActivePet, which is looked
    // up again at the click.
    indicator.Clicked.Subscribe(indicator.WhileLent(), [this, pet = &pet](float) { CollectReward(pet); });
}

void Pets::CollectReward(const Pet* pet) {
    ActivePet* active = _activePets.Find(pet);
    // A second click on a reward already collected ends here and pays nothing.
    if (!active || !active->HasReward) return;
    active->LastRewardTime = _time.ElapsedSeconds;
    const PetLevel& level = *GetPetLevelData(*pet);
    const float amount = RewardPercentModValue.ResultValue() * static_cast<float>(level.RewardAmount);
    // Rounded up: a modifier of 1.25 on 10 units gives 12.5 and drops 13. A result that is zero,
    // negative or not finite drops nothing, but the offer is still used up and the countdown
    // restarts.
    const int units = std::isfinite(amount) && amount > 0 ? CeilToInt(amount) : 0;
    if (units > 0 && active->Behaviour)
        _dropper.SpawnGems(active->Behaviour->Owner().Position(), units, level.Reward, RewardScatterRadius);
    active->HasReward = false;
    // The reference is cleared from the pet before the indicator is handed back, so the pet no
    // longer points to it.
    const Ref<InWorldIndicator> indicator = std::exchange(active->RewardIndicator, {});
    _indicators.Remove(indicator);
    Log::Info("[Pets] pet {} brought {} {}", pet->Id, units, EnumName(level.Reward));
    RewardTimeChanged.Raise(*pet);
}

void Pets::Restore(const std::map<int, int>& levels, std::map<int, int> lastRewards) {
    for (const Pet* pet : _settings.Pets) {
        const auto saved = levels.find(pet->Id);
        // Every listed pet gets an entry, -1 when the saves have none.
        _levels[pet->Id] = saved == levels.end() ? -1 : saved->second;
    }
    _savedRewardTimes = std::move(lastRewards);
    _isRestored = true;
    if (_isInitialized) SetUp();
}

std::map<int, int> Pets::LevelsToSave() const {
    std::map<int, int> levels;
    for (const auto& [id, level] : _levels) levels[id] = level;
    return levels;
}

std::map<int, int> Pets::LastRewardsToSave() const {
    // Starts from the restored times so that a pet not placed in this session keeps its own;
    // placed pets then overwrite theirs.
    std::map<int, int> times = _savedRewardTimes;
    for (const auto& [pet, active] : _activePets) times[pet->Id] = active.LastRewardTime;
    return times;
}

LoadingResultType PetsSaveBehaviour::Load() {
    std::map<int, int> levels;
    for (const auto& [id, level] : _saves.Load(PetLevelsKey, std::map<int, int>{}, SaveGroup::Pets)) {
        const auto pet = std::ranges::find(_pets.Settings().Pets, id, &Pet::Id);
        // A level past the pet's table, or of a pet this game no longer has, is left out and the file kept aside.
        if (pet != _pets.Settings().Pets.end() && (level < -1 || level >= static_cast<int>((*pet)->Levels.size()))) {
            // For a pet with three levels, -1 to 2 are accepted, while -2 or 3 comes here. Restore
            // then finds no entry for it and treats it as locked.
            _saves.LeaveOut(PetLevelsKey, fmt::format("pet {} at level {}", id, level), SaveGroup::Pets);
            continue;
        }
        levels[id] = level;
    }
    _pets.Restore(levels, _saves.Load(PetRewardTimesKey, std::map<int, int>{}, SaveGroup::Pets));
    _pets.Unlocked.Subscribe(this, [this](const Pet&) { WriteLevels(); });
    _pets.LevelUp.Subscribe(this, [this](const Pet&) { WriteLevels(); });
    _pets.RewardTimeChanged.Subscribe(this, [this](const Pet&) { WriteRewardTimes(); });
    return LoadingResultType::OK;
}

void PetsSaveBehaviour::OnAppSave() {
    // Levels are not written here, since each unlock and upgrade has already saved them.
    WriteRewardTimes();
}

void PetsSaveBehaviour::WriteLevels() {
    _saves.Save(PetLevelsKey, _pets.LevelsToSave(), SaveGroup::Pets);
}

void PetsSaveBehaviour::WriteRewardTimes() {
    _saves.Save(PetRewardTimesKey, _pets.LastRewardsToSave(), SaveGroup::Pets);
}

// The pets: their list, service and saves; the saves load before the service places any pet.
class PetsFeatureInstaller : public Installer {
public:
    void Validate() const {
        // Install dereferences the settings without a check.
        if (!_settings) throw Error("it needs the pets' settings");
    }

private:
    void Install(Container& container) override {
        container.BindInstance(*_settings);
        container.Bind<Pets>().NonLazy().WithOrder(Pets::Order);
        container.Bind<PetsSaveBehaviour>();
        BindSavesExecutionOrder<PetsSaveBehaviour>(container, PetsSaveBehaviour::SaveOrder);
    }

    PetsSettings* _settings = nullptr;

    DESCRIBE(PetsFeatureInstaller, (Installer), _settings);
};
REGISTER(PetsFeatureInstaller);

} // namespace greenhold::settlement
