#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/async/Task.h"
#include "engine/base/Event.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/road/FinishCondition.h"

namespace greenhold {
class Feedbacks;
}

namespace greenhold::battle {

class Barrel;
class CameraShake;
class HeroesSquad;

// Two rows of blast drums that roll up to the bridge; a chain started at one spreads outwards through both rows and
// ends at the bridge's destruction point. Made by the barrel factory.
class ExplosionBarrelsRow : public Component {
public:
    // The first row, then the second.
    std::vector<Ref<Barrel>> AllBarrels() const;
    void SetSquad(HeroesSquad& squad);
    // The road's breakable bridge, where it has one.
    void SetBridge(Object* bridge) { _bridge = bridge; }
    void SetFeedbacks(Feedbacks* feedbacks) { _feedbacks = feedbacks; }
    void Explode();
    float Speed() const { return _speed; }
    int ExplosionIndex() const { return _explosionIndex; }
    void CheckContent() const override;

    // Where the rows roll to when the road has no bridge of its own to blow, and in how many seconds.
    static constexpr float BridgeZ = -131.679f;
    static constexpr float SecondsToBridge = 8.5f;

private:
    void OnStart() override;
    Task<> Spread(Ref<Barrel> start);
    void Blast(Barrel& barrel);
    void BlowUp(const Ref<Barrel>& barrel);

    float _spreadDelay = 0.15f;
    std::vector<Ref<Barrel>> _firstRow;
    std::vector<Ref<Barrel>> _secondRow;
    Ref<HeroesSquad> _squad;
    Ref<Object> _bridge;
    Ref<Barrel> _lastBarrel;
    float _speed = 0;
    Feedbacks* _feedbacks = nullptr;
    int _explosionIndex = 0;

    DESCRIBE(ExplosionBarrelsRow, (Component), _spreadDelay, _firstRow, _secondRow, _lastBarrel);
};

// The breakable bridge tile: loose parts that are blown apart in groups round the barrels placed on it.
class TestExplosion : public Component {
public:
    struct Settings {
        float Force = 800;
        float Radius = 8;
        float UpwardsModifier = 1;
        // Added to the blast's centre.
        Vec3 Position{0};

        DESCRIBE(Settings, (), Force, Radius, UpwardsModifier, Position);
    };

    // A place for a barrel on the bridge, and the parts that its blast throws.
    struct BarrelPartPair {
        Ref<Barrel> Barrel;
        // Where the pair blows from while it has no barrel.
        Ref<Object> Slot;
        std::vector<Ref<Rigidbody>> Parts;

        Vec3 Position() const;
        DESCRIBE(BarrelPartPair, (), Barrel, Slot, Parts);
    };

    void Inject(CameraShake* shake) { _shake = shake; }

    // Gives each pair the nearest of the barrels, and blows the bridge in groups.
    void ExplodeParts(std::vector<Ref<battle::Barrel>> barrels);
    void ExplodePartsByOne();
    void ResetParts();
    // The whole tile at once.
    void Explode();
    void ExplodeKinematic();
    // For a developer's key.
    void AddExplodeAction(std::function<void()> action) { _explodeActions.push_back(std::move(action)); }

    const std::vector<BarrelPartPair>& Pairs() const { return _pairs; }
    void CheckContent() const override;

    static constexpr float BlastGravity = -14;
    static constexpr float HeavyGravitySeconds = 5;
    static constexpr float GroupSeconds = 0.25f;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void Bind(std::vector<Ref<battle::Barrel>> barrels);
    void BeginBlast();
    void RestoreGravity();
    Task<> ExplodeGroups();
    Task<> ExplodeOneByOne();
    void BlowPair(BarrelPartPair& pair);
    // The wreck goes down with the deck that carried it.
    static void DropWreck(const Ref<battle::Barrel>& barrel);
    static void Blow(const std::vector<Ref<Rigidbody>>& parts, Vec3 from, const Settings& settings);

    float _delay = 0.3f;
    std::vector<BarrelPartPair> _pairs;
    Settings _partsExplosionSettings;
    Settings _explosionSettings;
    std::vector<Ref<Rigidbody>> _parts;
    std::vector<Ref<battle::Barrel>> _barrels;
    // Given to the blast but left over when every place had its barrel.
    std::vector<Ref<battle::Barrel>> _looseCharges;
    std::vector<Vec3> _defaultLocalPositions;
    std::vector<Quat> _defaultLocalRotations;
    std::vector<std::function<void()>> _explodeActions;
    int _explosionIndex = 0;
    // By pair index.
    const std::vector<std::vector<int>> _explosionIndices{{1}, {0, 2, 4}, {3, 5}};
    std::optional<float> _gravityBefore;
    CameraShake* _shake = nullptr;

    DESCRIBE(TestExplosion, (Component), _delay, _pairs, _partsExplosionSettings, _explosionSettings, _parts, _barrels);
};

// Where the squad's arrival sets off the bridge's blast.
class ExplosionTrigger : public HeroEntryTrigger {
    DESCRIBE(ExplosionTrigger, (HeroEntryTrigger));
};

// The centre of the bridge's last blast.
class DestructionPart : public Component {
    DESCRIBE(DestructionPart, (Component));
};

} // namespace greenhold::battle
