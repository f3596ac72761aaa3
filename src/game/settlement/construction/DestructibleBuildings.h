#pragma once

#include "engine/animation/ClipPlayer.h"
#include "game/core/utility/ModValue.h"
#include "game/settlement/combat/Destructible.h"
#include "game/settlement/construction/Buildings.h"

namespace greenhold::settlement {

class ConstructionSite;
class DamageVisualizer;
class HealthBars;

// On the view of a destructible building, beside a `ClipPlayer`: shakes it, and turns it into its ruin and back.
class DestructibleBuildingView : public Component {
public:
    void Hit();
    void SetDead(bool immediately);
    void SetRestored();

    void CheckContent() const override;

private:
    ClipState& Replay(ClipTransition transition, float fade);
    void ShowRuin(bool isRuin);

    Ref<Object> _aliveView;
    Ref<Object> _deadView;
    Ref<ParticleSystem> _deadEffect;
    Ref<ParticleSystem> _hitEffect;
    ClipTransition _breaking;
    ClipTransition _hit;
    bool _isDead = false;
    Ref<ClipState> _hitPlaying;

    DESCRIBE(DestructibleBuildingView, (Component), _aliveView, _deadView, _deadEffect, _hitEffect, _breaking, _hit);
};

// On the place of a building that raiders can knock down. Its health follows its level.
class DestructibleBuilding : public BuildingBehaviour, public IDestructibleProvider {
public:
    void Init(int level);
    // Also heals it.
    void SetLevel(int level);
    void SetDeadImmediatelly();

    BuildingPlace& Origin() const { return Owner().Require<BuildingPlace>(); }
    Destructible* GetDestructible() const override { return _destructible.get(); }
    bool IsHitable() const override { return true; }
    bool IsDead() const { return _destructible && !_destructible->IsAlive; }
    // 0 while the place is unbuilt.
    int Level() const { return _level; }
    // Past the table, each level adds a tenth of its last entry.
    float GetBaseMaxHealth(int level) const;
    float GetMaxHealth(int level) const { return GetBaseMaxHealth(level) * HealthPercentModValue.ResultValue(); }

    void OnViewUpdated(int level, Object& view) override;
    void OnDeconstructPrevious() override {}

    void CheckContent() const override;

    ModValue HealthPercentModValue{1};

private:
    void UpdateMaxHealth();
    void OnAliveStateChanged();

    // From level 0, which is the unbuilt place.
    std::vector<float> _maxHealthPerLevel;
    float _height = 3;
    int _level = 0;
    Ref<DestructibleBuildingView> _view;
    std::unique_ptr<Destructible> _destructible;

    DESCRIBE(DestructibleBuilding, (BuildingBehaviour), _maxHealthPerLevel, _height);
};

// The buildings that can be destroyed, by group; a finished construction restores its group's.
// Owned by the settlement's context.
class DestructibleBuildings : public Service, public IInitializable {
public:
    DestructibleBuildings(settlement::Buildings& buildings, ConstructionSite& constructionSite, HealthBars& healthBars,
                          DamageVisualizer& damageVisualizer)
        : _buildings(buildings),
          _constructionSite(constructionSite),
          _healthBars(healthBars),
          _damageVisualizer(damageVisualizer) {}

    void Initialize() override;

    const std::vector<Ref<DestructibleBuilding>>& Buildings() const { return _all; }
    // Null for a group that has none.
    DestructibleBuilding* TryGetBuilding(EstateGroup group) const;
    bool IsDead(EstateGroup group) const;
    // Dead after it had been built, so that there is a level to build again.
    bool IsRuin(EstateGroup group) const;

    Event<> Initialized;
    Event<> BuildingAliveStateChanged;

private:
    void ShowHits(Destructible& target);
    void OnConstructionFinished(EstateRecord& record);

    settlement::Buildings& _buildings;
    ConstructionSite& _constructionSite;
    HealthBars& _healthBars;
    DamageVisualizer& _damageVisualizer;
    std::vector<Ref<DestructibleBuilding>> _all;
};

} // namespace greenhold::settlement
