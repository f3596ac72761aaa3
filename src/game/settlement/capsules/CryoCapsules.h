#pragma once

#include <memory>
#include <vector>

#include "engine/animation/Clip.h"
#include "engine/base/OrderedMap.h"
#include "engine/di/Context.h"
#include "engine/scene/Template.h"
#include "game/core/triggers/GameObserver.h"
#include "game/core/utility/GenericItemsCollection.h"
#include "game/settlement/combat/Destructible.h"

namespace greenhold {
class CryoCapsuleInWorldIndicator;
class GameObserversUpdater;
class InWorldIndicatorsFactory;
class LevelEstates;
class ParticleSystem;
class TapTap;
} // namespace greenhold

namespace greenhold::settlement {

class ConstructionSite;
class CryoCapsuleBehaviour;
class CryoCapsuleSystem;
class LocationSurvivors;
class TaskGuide;
class WorkersSpawner;

// A frozen survivor waiting on the levels road at the step of its battle level, numbered from 1.
struct CapsuleData : Asset {
    int UnlockLevel = 0;
    TemplateOf<CryoCapsuleBehaviour> CapsuleMapPrefab;
    // Fired when the capsule is opened; saved with the other triggers.
    const CryoCapsuleObserver* Observer = nullptr;

    void Validate() const;
    DESCRIBE(CapsuleData, (Asset), UnlockLevel, CapsuleMapPrefab, Observer);
};

struct CapsuleDataCollection : GenericItemsCollection<const CapsuleData*> {
    DESCRIBE(CapsuleDataCollection, (GenericItemsCollection<const CapsuleData*>));
};

// The capsules by level number. Owned by the settlement context.
class CapsuleDataStorage : public Service, public IInitializable {
public:
    explicit CapsuleDataStorage(const CapsuleDataCollection& collection) : _collection(collection) {}

    // Two capsules of one level are an error of the content.
    void Initialize() override;
    const CapsuleDataCollection& Collection() const { return _collection; }
    bool HasCapsule(int level) const { return _items.Contains(level); }
    // Throws for a level without a capsule.
    const CapsuleData& GetCapsuleData(int level) const { return *_items.At(level); }
    const TemplateOf<CryoCapsuleBehaviour>* GetMapPrefab(int level) const;

private:
    const CapsuleDataCollection& _collection;
    OrderedMap<int, const CapsuleData*> _items;
};

struct CryoCapsuleData : Asset {
    // After it, capsules can be opened.
    const GameObserver* HouseObserver = nullptr;
    // The capsules' triggers: each one fired lets a worker out and raises the worker limit by one.
    std::vector<const GameObserver*> GameObservers;
    // What a released worker plays as it steps out.
    std::vector<ClipTransition> ClipTransitions;

    void CheckContent() const override;
    DESCRIBE(CryoCapsuleData, (Asset), HouseObserver, GameObservers, ClipTransitions);
};

// Ties the capsules to the house that lets them be opened, to the build menu that leads to that house, and to the
// workers that step out of them. Owned by the settlement context.
class CryoCapsuleSystem : public Service, public IInitializable {
public:
    CryoCapsuleSystem(const CryoCapsuleData& data, CapsuleDataStorage& storage, GameObserversUpdater& triggers,
                      LevelEstates& estates, LocationSurvivors& survivors, ConstructionSite& site, TaskGuide& guide,
                      WorkersSpawner& spawner);

    void Initialize() override;

    bool CanOpenCapsule() const;
    // The location's capsules opened so far.
    int OpenedCount() const;
    // A capsule that comes after the house is hittable at once.
    void AddCapsule(CryoCapsuleBehaviour& capsule);
    void RemoveCapsule(CryoCapsuleBehaviour& capsule);
    // The tooltip's way to the first house that can still be built or raised; nothing while the site is busy.
    void ShowCraftWindow();
    const std::vector<Ref<CryoCapsuleBehaviour>>& CapsuleBehaviours() const { return _capsules; }

    // The road's way to put a level's capsule on its step; null when the level has none.
    CryoCapsuleBehaviour* CreateCapsule(int level, Object& step);

private:
    // For the developer: every capsule of the location in a row where the camera looks, as the road would lay them.
    void PlaceCapsulesInView();
    void MakeHittable();
    void RefreshWorkersLimit();
    Task<> ReleaseWorker(const GameObserver& trigger);
    Task<> ReleaseWorkerOf(const GameObserver* trigger);

    const CryoCapsuleData& _data;
    CapsuleDataStorage& _storage;
    GameObserversUpdater& _triggers;
    LevelEstates& _estates;
    LocationSurvivors& _survivors;
    ConstructionSite& _site;
    TaskGuide& _guide;
    WorkersSpawner& _spawner;
    std::vector<Ref<CryoCapsuleBehaviour>> _capsules;
    Ref<Object> _cheatRow;
};

// A capsule on the road: it glows while its survivor sleeps, shows a tooltip at a tap before the first house, and
// afterwards loses health to the player's taps until it opens.
class CryoCapsuleBehaviour : public Component, public IDestructibleProvider {
public:
    void Inject(CryoCapsuleSystem& system, TapTap& tapTap, GameObserversUpdater& triggers,
                InWorldIndicatorsFactory& indicators);

    Destructible* GetDestructible() const override { return _destructible.get(); }
    bool IsHitable() const override;
    void SetObserver(const CryoCapsuleObserver* observer) { _observer = observer; }
    const CryoCapsuleObserver* Observer() const { return _observer; }
    bool IsOpened() const;
    // Taps hurt it from now on, unless it is open already.
    void MakeHittable();
    bool HasTooltip() const { return static_cast<bool>(_inWorldIndicator); }

    // Set by the road once it is placed; cleared as it starts to open.
    bool IsActiveCapsule = false;
    Event<> OnCapsuleDestroyed;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnTap(Object& target, Vec3 position);
    Task<> ShowTooltip();
    Task<> Open();
    Task<> DestroyIfOpened();

    float _maxHealth = 100;
    float _height = 2;
    Sprite* _hitIcon = nullptr;
    // Lit while the survivor sleeps.
    Ref<Object> _sleepGlow;
    // The opening's burst of light, off at first.
    Ref<Object> _lightVfx;
    const Template* _dieVfx = nullptr;
    // Swings open when the health runs out.
    Ref<Object> _lid;

    CryoCapsuleSystem* _system = nullptr;
    TapTap* _tapTap = nullptr;
    GameObserversUpdater* _triggers = nullptr;
    InWorldIndicatorsFactory* _indicators = nullptr;
    const CryoCapsuleObserver* _observer = nullptr;
    std::unique_ptr<Destructible> _destructible;
    Ref<CryoCapsuleInWorldIndicator> _inWorldIndicator;

    DESCRIBE(CryoCapsuleBehaviour, (Component), _maxHealth, _height, _hitIcon, _sleepGlow, _lightVfx, _dieVfx, _lid);
};

class CryoCapsuleInstaller : public Installer {
public:
    void Install(Container& container) override;
    const CapsuleDataCollection& Capsules() const { return *_collection; }
    int Location() const { return _location; }

private:
    CapsuleDataCollection* _collection = nullptr;
    CryoCapsuleData* _data = nullptr;
    // The location whose road the capsules lie on, numbered from 1.
    int _location = 1;

    DESCRIBE(CryoCapsuleInstaller, (Installer), _collection, _data, _location);
};

} // namespace greenhold::settlement
