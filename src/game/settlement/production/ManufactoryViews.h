#pragma once

#include <vector>

#include "engine/animation/ClipPlayer.h"
#include "engine/particles/ParticleSystem.h"
#include "game/economy/supplies/StorageView.h"

namespace greenhold::settlement {

inline constexpr int MostBenches = 4;

// The yard of a mill, on the root of each of its views.
class ManufactoryBuildingsView : public Component {
public:
    void SetLevel(int level);
    void Validate() const;

    // Where the benches stand. A worker comes to one from its left.
    std::vector<Ref<Object>> Slots;
    std::vector<Ref<ParticleSystem>> SleepingVfx;

private:
    static void SetItems(const std::vector<Ref<Object>>& objects, int level);

    // The clutter on the slots that are still closed.
    std::vector<Ref<Object>> _propsPerLevel;
    std::vector<Ref<Object>> _signsPerLevel;

    DESCRIBE(ManufactoryBuildingsView, (Component), Slots, SleepingVfx, _propsPerLevel, _signsPerLevel);
};

// How a bench is worked, on the root of its model.
struct WorkingPos : Component {
    // Where the worker stands, and the way he faces.
    Ref<Object> Pos;
    ClipTransition WorkerAnimation;
    ClipTransition BenchAnimation;
    // The raw supply, which lies on the bench during the work. Optional.
    Ref<Object> Wood;

    DESCRIBE(WorkingPos, (Component), Pos, WorkerAnimation, BenchAnimation, Wood);
};

// Restarts an effect at each "PlayCallback" event of the animation on its object.
class PlayVfxFromAnimation : public Component {
public:
    void PlayCallback();

private:
    void OnCreate() override;

    Ref<ParticleSystem> _vfx;

    DESCRIBE(PlayVfxFromAnimation, (Component), _vfx);
};

// Shows a storage without a limit as stacks that fill one after the other.
class SawmillStorageView : public StorageView {
public:
    void Inject(SuppliesFactory& suppliesFactory) { _suppliesFactory = &suppliesFactory; }
    void Validate() const;

    Task<> Put(Ref<SupplyView> item, Scope* flight) override;
    SupplyView* TryGetLast() override;
    void SetStorage(Storage& storage) override;

private:
    struct StorageStep {
        // The units that fill it.
        int Capacity = 1;
        std::vector<Ref<Object>> Items;

        DESCRIBE(StorageStep, (), Capacity, Items);
    };

    void OnStart() override { UpdateView(); }
    void UpdateView();

    std::vector<StorageStep> _fillSteps;
    SuppliesFactory* _suppliesFactory = nullptr;

    DESCRIBE(SawmillStorageView, (StorageView), _fillSteps);
};

} // namespace greenhold::settlement
