#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/di/Lifecycle.h"
#include "engine/scene/Template.h"
#include "engine/ui/Sprite.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/utility/ModValue.h"
#include "game/economy/supplies/SupplyType.h"
#include "game/presentation/camera/TapInteractions.h"
#include "game/presentation/windows/Window.h"

namespace greenhold {
class AdsWatchedObserver;
class Container;
class GameObserver;
class GameObserversUpdater;
class GameTimeService;
class Instantiator;
class InWorldIndicator;
class InWorldIndicatorsFactory;
class SuppliesSettings;
class VFXFactory;
} // namespace greenhold

namespace greenhold::settlement {

class CollectablesDropper;
class PetBehaviour;
class Pets;

// What reaching a level costs, and what the pet brings at it.
struct PetLevel {
    SupplyType UpgradeRequirement = SupplyType::Water;
    int UpgradeRequirementAmount = 100;
    // Played seconds from a collected reward to the next offer; they must be exceeded.
    int RewardCountdown = 0;
    SupplyType Reward = SupplyType::Undefined;
    int RewardAmount = 0;

    DESCRIBE(PetLevel, (), UpgradeRequirement, UpgradeRequirementAmount, RewardCountdown, Reward, RewardAmount);
};

struct Pet : Asset {
    // Its key in the saves.
    int Id = 0;
    Sprite* Icon = nullptr;
    TextKey Name;
    TextKey Description;
    // Without one, the pet is there from the start. One that counts watched ads keeps the pet in a box.
    GameObserver* Unlocker = nullptr;
    TemplateOf<PetBehaviour> Prefab;
    // By level, from 0.
    std::vector<PetLevel> Levels;

    const AdsWatchedObserver* AdsUnlocker() const;
    void Validate() const;
    DESCRIBE(Pet, (Asset), Id, Icon, Name, Description, Unlocker, Prefab, Levels);
};

// Every pet that the saves know, in the order of the upgrades window and the reminders.
struct PetsSettings : Asset {
    std::vector<Pet*> Pets;

    void Validate() const;
    DESCRIBE(PetsSettings, (Asset), Pets);
};

// Where a pet wanders: a circle about its centre.
struct PetAreaData : Asset {
    Vec3 Center{0};
    float Radius = 5;

    void Validate() const;
    DESCRIBE(PetAreaData, (Asset), Center, Radius);
};

// Where a pet lives, and the box it waits in while it is locked by ads. It hands itself to the pets' service as it is
// injected.
class PetSpawn : public Component {
public:
    void Inject(Pets& pets);
    void Validate() const;

    const Pet* GetPet() const { return _pet; }
    const Template* Box() const { return _box; }
    const PetAreaData* AreaData() const { return _areaData; }

private:
    const Pet* _pet = nullptr;
    const Template* _box = nullptr;
    const PetAreaData* _areaData = nullptr;

    DESCRIBE(PetSpawn, (Component), _pet, _box, _areaData);
};

// A pet in the scene.
struct ActivePet {
    Ref<PetBehaviour> Behaviour;
    // Played second of the last collected reward, or of the pet's placing.
    int LastRewardTime = 0;
    bool HasReward = false;
    Ref<InWorldIndicator> RewardIndicator;
};

// A pet's box in the scene, with its count of ads.
struct LockedPet {
    Ref<Object> Box;
    Ref<InWorldIndicator> Indicator;
};

// Opens the unlock popup for the boxed pet, once it can be released.
struct PetUnlockPopupContent : WindowContent {
    explicit PetUnlockPopupContent(const Pet& pet) : Pet(&pet) {}
    const settlement::Pet* Pet;
};

// On a pet's box: what a tap on it opens, and whether it may.
class PetWindowContentProvider : public SpecificWindowContentProvider {
public:
    std::shared_ptr<WindowContent> GetContent() override;
    bool CanOpen() const override { return CanOpenCallback && CanOpenCallback(); }

    std::function<bool()> CanOpenCallback;
    const Pet* BoxedPet = nullptr;

private:
    DESCRIBE(PetWindowContentProvider, (SpecificWindowContentProvider));
};

// The settlement's pets: their levels, boxes and rewards. A placed pet offers its reward each time the countdown of
// its level has passed in played time, and a tap on the reward drops its supplies. Owned by the settlement context.
class Pets : public Service, public IInitializable, public IDisposable {
public:
    // Among the last of the settlement's services, so that the save behaviours load where they always have.
    static constexpr int Order = 2147483000;

    Pets(Instantiator& instantiator, InWorldIndicatorsFactory& indicators, GameTimeService& time,
         CollectablesDropper& dropper, const SuppliesSettings& supplies, VFXFactory& vfx, const PetsSettings& settings,
         GameObserversUpdater& triggers);

    void Initialize() override;
    void Dispose() override;

    void AddSpawn(PetSpawn& spawn) { _spawns.push_back(&spawn); }
    const PetsSettings& Settings() const { return _settings; }
    // -1 while locked.
    int GetPetLevel(const Pet& pet) const;
    const PetLevel* GetPetLevelData(const Pet& pet) const { return GetPetLevelData(pet, GetPetLevel(pet)); }
    // Null below 0 and past the last level.
    const PetLevel* GetPetLevelData(const Pet& pet, int level) const;
    bool IsUnlocked(const Pet& pet) const;
    // It waits for a release: its trigger has fired, and it is still locked.
    bool CanUnlock(const Pet& pet) const;
    bool HasReward(const Pet& pet) const;
    bool IsPlaced(const Pet& pet) const { return _activePets.Contains(&pet); }
    const OrderedMap<const Pet*, LockedPet>& LockedPets() const { return _lockedPets; }
    // The reward over the pet, while it has one on offer; a click on it collects.
    InWorldIndicator* RewardIndicatorOf(const Pet& pet) const;
    // Where the pet is now, its box or its body; null when it is in neither.
    Object* FocusOf(const Pet& pet) const;

    void Unlock(const Pet& pet);
    // One level up; it charges nothing, the caller does.
    void Upgrade(const Pet& pet);

    // Only the saves restore the levels and reward times, once; whichever of this and the initialisation comes last
    // places the pets.
    void Restore(const std::map<int, int>& levels, std::map<int, int> lastRewards);
    std::map<int, int> LevelsToSave() const;
    std::map<int, int> LastRewardsToSave() const;

    Event<const Pet&> Unlocked;
    Event<const Pet&> LevelUp;
    // A pet has been placed, or its reward collected: the saves write its reward time at once, so that a kill neither
    // takes an offered reward away nor offers a collected one again.
    Event<const Pet&> RewardTimeChanged;
    bool Initialized = false;
    // The monthly pass raises it.
    ModValue RewardPercentModValue{1};

private:
    void SetUp();
    void OnUnlockTriggered(const GameObserver& trigger);
    void ShowBox(const PetSpawn& spawn);
    void Place(const PetSpawn& spawn);
    void OnSecond();
    void OfferReward(const Pet& pet, ActivePet& active);
    void CollectReward(const Pet* pet);
    Task<> RemoveBox(Ref<Object> box);

    Instantiator& _instantiator;
    InWorldIndicatorsFactory& _indicators;
    GameTimeService& _time;
    CollectablesDropper& _dropper;
    const SuppliesSettings& _supplies;
    VFXFactory& _vfx;
    const PetsSettings& _settings;
    GameObserversUpdater& _triggers;
    std::vector<PetSpawn*> _spawns;
    OrderedMap<int, int> _levels;
    std::map<int, int> _savedRewardTimes;
    OrderedMap<const Pet*, ActivePet> _activePets;
    OrderedMap<const Pet*, LockedPet> _lockedPets;
    bool _isInitialized = false;
    bool _isRestored = false;
    // Placings before it restore what the saves hold.
    bool _isSetUp = false;
};

// Keeps the pets' levels, written at once on each change, and their reward times. Owned by the settlement context.
class PetsSaveBehaviour : public Service, public ISaveBehaviour {
public:
    static constexpr int SaveOrder = -1000;

    PetsSaveBehaviour(Pets& pets, ISaveLoad& saves) : _pets(pets), _saves(saves) {}

    LoadingResultType Load() override;
    void OnAppSave() override;

private:
    void WriteLevels();
    void WriteRewardTimes();

    Pets& _pets;
    ISaveLoad& _saves;
};

} // namespace greenhold::settlement
