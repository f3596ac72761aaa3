#pragma once

#include "engine/async/Task.h"
#include "game/economy/estates/Estate.h"
#include "game/economy/supplies/Storage.h"
#include "game/settlement/construction/ConstructionSiteView.h"

namespace greenhold {
class GameTimeService;
class LevelEstates;
class VFXFactory;
} // namespace greenhold

namespace greenhold::settlement {

class BuildingPlace;
class Buildings;
class ConstructionPricesManager;
class DestructibleBuildings;
class Workbench;
struct ConstructionSettings;

// `Confirmation` lasts only for the call that completes the work.
enum class ConstructionState { Idle = 0, Delivering = 1, Construction = 2, Confirmation = 3 };
DESCRIBE_ENUM(ConstructionState, Idle, Delivering, Construction, Confirmation);

// The settlement's one site. It opens a storage for each supply of an estate's price, takes the workers' hits once all
// are full, and buys the estate when the work is done. Nothing cancels it. Owned by the settlement's context.
class ConstructionSite : public Service {
public:
    using SiteStorages = OrderedMap<SupplyType, std::unique_ptr<Storage>>;
    using ConfirmationCallback = std::function<Task<>()>;

    ConstructionSite(const ConstructionSettings& settings, Buildings& buildings, VFXFactory& vfxFactory,
                     GameTimeService& gameTimeService, ConstructionPricesManager& pricesManager,
                     LevelEstates& levelEstates);

    // The ruins' keeper needs the site; a scene without it has no ruins.
    void Inject(DestructibleBuildings* destructibleBuildings) { _destructibleBuildings = destructibleBuildings; }
    // Each workbench of the scene, as it is injected; the first that is active builds what has no place.
    void AddWorkbench(Workbench& workbench);

    // What the player may start: while idle, the next level of a group with its conditions met, or the built level of
    // a ruin again.
    bool CanStartConstruction(const ConstructableEstateRecord& target) const;
    // Starts it when it can; otherwise false, with nothing changed.
    bool TryStartConstruction(ConstructableEstateRecord& target);
    // Only while idle, and unchecked: for what the saves resume. The last three resume a saved site; a start time of 0
    // is now.
    void StartConstruction(ConstructableEstateRecord& target, const SuppliesAmountSDictionary& delivered = {},
                           float craftedTime = 0, int startTimeInSeconds = 0);
    // Adds seconds of work. Does nothing outside `Construction`.
    void Craft(float time, Vec3 fromPosition);
    // Counts the items that are still flying in.
    bool IsReadyToConstructionOrAlreadyConstruction() const;
    // Awaited after each finish, by ascending order.
    void AddConfirmationCallback(Scope* owner, ConfirmationCallback callback, int order);

    // From now on nothing costs more than five of a supply.
    void SetCheapMode(bool isCheap) { _isCheapMode = isCheap; }
    void BuildImmediately_CHEATSONLY(ConstructableEstateRecord& target);

    ConstructionState State() const { return _state; }
    bool IsIdle() const { return _state == ConstructionState::Idle; }
    // These two stay after the finish, the view for as long as it exists; null before the first start.
    ConstructableEstateRecord* Target() const { return _target; }
    ConstructionSiteView* CurrentSiteView() const { return _currentSiteView.Get(); }
    // Empty while idle. Keep one only as a `Ref`.
    const SiteStorages& Storages() const { return _storages; }
    float CraftingTime() const { return _craftingTime; }
    float EstimatedBuildingTime() const { return _target ? _target->Time : 0; }
    int StartTimeInSeconds() const { return _startTimeInSeconds; }
    bool IsWorkbench() const { return _isWorkbench; }
    // Since the scene began, oldest first.
    const std::vector<ConstructableEstateRecord*>& FinishedRecords() const { return _finished; }

    // At the end of a start, by when a resumed site may have finished already.
    Event<> Started;
    Event<EstateRecord&> Finished;
    // Also when the state is the same as before.
    Event<ConstructionState> StateChanged;
    Event<float> TimeUpdated;

private:
    struct Confirmation {
        Stamp Owner;
        ConfirmationCallback Call;
        int Order;
    };

    ConstructionSiteView& InitSiteView();
    void CreateNewBuildingView(BuildingPlace& place, int level);
    void CreateStorages(const SuppliesAmountSDictionary& delivered);
    bool AreStoragesFull() const;
    void OnStorageChanged();
    void SetConstructionState();
    Task<> Confirm();
    void Finish();
    void SetState(ConstructionState state);
    void SetCraftingTime(float time);

    const ConstructionSettings& _settings;
    Buildings& _buildings;
    VFXFactory& _vfxFactory;
    GameTimeService& _gameTimeService;
    ConstructionPricesManager& _pricesManager;
    LevelEstates& _levelEstates;
    DestructibleBuildings* _destructibleBuildings = nullptr;

    ConstructionState _state = ConstructionState::Idle;
    ConstructableEstateRecord* _target = nullptr;
    SiteStorages _storages;
    // Those of the last finish, which may have come from inside a call on one of them.
    SiteStorages _spentStorages;
    float _craftingTime = 0;
    int _startTimeInSeconds = 0;
    bool _isWorkbench = false;
    bool _isCheapMode = false;
    std::vector<ConstructableEstateRecord*> _finished;
    std::vector<Confirmation> _confirmationCallbacks;

    std::vector<Ref<Workbench>> _workbenches;
    Ref<ConstructionSiteView> _currentSiteView;
    // These three are the site's own, and go with the finish.
    Ref<Object> _siteView;
    Ref<Object> _sound;
    Ref<Object> _risingView;
    float _risingViewStartY = 0;
};

} // namespace greenhold::settlement
