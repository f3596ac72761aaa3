#pragma once

#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "game/economy/supplies/Storage.h"
#include "game/settlement/combat/Destructible.h"
#include "game/settlement/green/Biomes.h"
#include "game/settlement/logistics/DeliveryOrder.h"
#include "game/settlement/survivors/Survivor.h"

namespace greenhold::settlement {

class Enemy;
class INavAgent;
class WorkerToBuildingAssignator;
struct VODESettings;

// A survivor's body: its health, and the flags that its states and the features around it read.
class InGameSurvivor : public Component, public IDestructibleProvider {
public:
    void Inject(Survivor& soul, IBiomeReactor& biomeReactor, CharacterSkinController& skinController,
                Attachments& attachments, const Tools& tools, INavAgent& navAgent, const VODESettings* green);

    Survivor& Soul() const { return *_soul; }
    IBiomeReactor& BiomeReactor() const { return *_biomeReactor; }
    CharacterSkinController& SkinController() const { return *_skinController; }
    Attachments& GetAttachments() const { return *_attachments; }
    Destructible* GetDestructible() const override { return _destructible.get(); }
    bool IsHitable() const override { return true; }
    Vec3 Position() const { return Owner().Position(); }

    void Hit(float damage, DamageType type);
    void RestoreHealth(float amount) { _destructible->RestoreHealth(amount); }
    // Below a share of its health it does no work but to bring in what it carries, and then rests until it is whole
    // again, rather than turning back to work at the first breath.
    bool IsInGoodHealth() const;
    void SetTool(Tool tool, float scale = 1);
    void ToggleScared() { Scared.SetValue(!Scared.Value()); }
    void SetAccelerated(bool isEnabled, bool withEffects);
    bool IsAccelerated() const { return _isAccelerated; }
    bool HasAccelerationEffects() const { return _hasAccelerationEffects; }

    ModValue MoveSpeed{5};
    ReactValueWithSource<bool, InGameSurvivor*> Scared{this, false};
    // The enemy biting it this frame, if any.
    Ref<Enemy> ScaredByEnemy;
    // Played once, ahead of all work, and then cleared.
    std::vector<ClipTransition> InterruptAnimationSequence;
    bool InterruptRequest = false;
    // For the green's pause after a wound other than radiation's, the ground does not heal it.
    bool IsHealingHeld() const { return _isHealingHeld; }
    bool SkinLoaded = false;
    bool IsAgony = false;
    bool IsRadiationPoison = false;

private:
    Ref<ParticleSystem> _accelerationVfx;
    Ref<ParticleSystem> _tapAccelerationVfx;

    Survivor* _soul = nullptr;
    IBiomeReactor* _biomeReactor = nullptr;
    CharacterSkinController* _skinController = nullptr;
    Attachments* _attachments = nullptr;
    std::unique_ptr<Destructible> _destructible;
    HeldTool _tool;
    bool _isAccelerated = false;
    bool _hasAccelerationEffects = false;
    bool _isRecovering = false;
    float _healingPause = 0;
    bool _isHealingHeld = false;
    Scope _healingHold{this};

    DESCRIBE(InGameSurvivor, (Component), _accelerationVfx, _tapAccelerationVfx);
};

// A survivor as the logistics see it. Owned by the survivor's own context.
class SurvivorHarvester : public Service, public IHarvester {
public:
    SurvivorHarvester(Storage& backpack, Survivor& soul, InGameSurvivor& body, WorkerToBuildingAssignator* assignator)
        : _backpack(backpack), _soul(soul), _body(body), _assignator(assignator) {}

    const std::shared_ptr<DeliveryOrder>& Order() const override { return _order; }
    void SetDeliveryOrder(std::shared_ptr<DeliveryOrder> order) override;
    int BackpackCapacity() const override { return _backpack.Capacity(); }
    int LoadedCount() const override { return _backpack.CountWithIncoming(); }
    SupplyType LoadedType() const override { return _loadedType; }
    Vec3 Position() const override { return _backpack.Transform()->Position(); }
    bool CanGathering(SupplyType type) const override {
        return IsHarvesterActive() && _soul.Data.CanDo(GatheringWorkOf(type));
    }
    float GetGatheringTime(const ISuppliesSource& source, float& multiplicator) const override;
    bool CanDelivering() const override { return IsHarvesterActive() && _soul.Data.CanDo(WorkType::Delivering); }
    bool CanWorkingOnConstructionSite() const override { return _soul.Data.CanDo(WorkType::Construction); }
    bool IsCommonWorker() const override { return _soul.Data.IsCommonWorker; }
    IBuildingWithWorker* BuildingWork() const override;
    virtual bool IsHarvesterActive() const { return !_body.IsAgony && _body.Owner().IsActiveInHierarchy(); }

private:
    Storage& _backpack;
    Survivor& _soul;
    InGameSurvivor& _body;
    WorkerToBuildingAssignator* _assignator;
    std::shared_ptr<DeliveryOrder> _order;
    SupplyType _loadedType = {};
};

} // namespace greenhold::settlement
