#pragma once

#include "engine/async/Task.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "game/economy/supplies/SupplyType.h"

namespace greenhold {
class Collider;
class ParticleSystem;
class Rigidbody;
} // namespace greenhold

namespace greenhold::settlement {

class CollectablesDropper;

// A reward that lies spinning on the ground until it is tapped. Owned by the dropper's pool, or placed in the scene.
class CollectableItem : public Component {
public:
    void Inject(CollectablesDropper& dropper);
    // Arms it for a new drop, and flings it away from where it stands.
    void Set(int count);
    void Collect();
    // Hands its units to the other at once, and then slides onto it.
    Tween Merge(CollectableItem& other, float seconds = 0.6f);
    bool IsReadyToMerge() const;
    // From the start of its collection or merging until its next drop.
    bool IsCollected() const { return _isCollected; }
    float Speed() const;
    void Validate() const;

    greenhold::SupplyType SupplyType = greenhold::SupplyType::Gems;
    int GemsAmount = 0;
    float Force = 250;
    // From each drop: after the first time it may be looted by itself, after the second it goes.
    void StartAging(float lootSeconds, float expireSeconds);
    bool IsLootDue() const { return _isLootDue; }
    bool IsExpired() const { return _isExpired; }
    // When it has vanished.
    Event<CollectableItem&> Collected;

private:
    void OnUpdate() override;

    Task<> DoForcePush();
    void SetLying(bool isLying);

    bool _isLootDue = false;
    bool _isExpired = false;
    Scope _aging{this};

    Ref<Rigidbody> _rb;
    Ref<Collider> _collider;
    // The one spins, and the other grows and shrinks.
    Ref<Object> _gemBody;
    Ref<Object> _gemBodyParent;
    Ref<ParticleSystem> _disappearPS;
    Ref<ParticleSystem> _highlightPS;
    float _rotateSpeed = 1;
    float _randomOffset = 0.25f;
    float _radius = 5;

    std::vector<Tween> _merges;
    bool _isCollected = false;

    DESCRIBE(CollectableItem, (Component), SupplyType, _rb, _collider, _gemBody, _gemBodyParent, _disappearPS,
             _highlightPS, _rotateSpeed, _randomOffset, _radius);
};

} // namespace greenhold::settlement
