#pragma once

#include <vector>

#include "engine/async/Task.h"
#include "engine/base/CallbackPool.h"
#include "engine/base/OrderedMap.h"
#include "engine/di/Lifecycle.h"
#include "game/economy/supplies/Storage.h"
#include "game/settlement/drops/CollectableItem.h"

namespace greenhold {
class IOfferSystem;
class Storages;
class SuppliesSettings;
class TapTap;
} // namespace greenhold

namespace greenhold::settlement {

// Drops rewards on the ground, books those that are tapped, and clears away those that are left or crowd together.
// Owned by the settlement context.
class CollectablesDropper : public Service, public IInitializable, public ITickable, public ISuppliesAddSource {
public:
    static constexpr auto AutoLootOfferAndroidId = "bastion.ward.Tarvok.auto_loot";
    static constexpr auto AutoLootOfferIosId = "bastion.ward.Tarvik.auto_loot";

    // The items are kept under `holder`. In a scene without offers there is no auto-loot.
    CollectablesDropper(Object& holder, TapTap& tapTap, const SuppliesSettings& settings, Storages& storages,
                        IOfferSystem* offerSystem);

    // Each item of the scene, as it is injected; those that lie active in it as it starts count, and the items that
    // it drops are its own.
    void Add(CollectableItem& item);
    void Initialize() override;
    void Tick() override;

    // The amount is shared out over as many items as the settings' curve gives for it.
    void SpawnGems(Vec3 position, int amount, SupplyType type, float radius);
    // It still has to be `Set`.
    CollectableItem& SpawnGemItem(Vec3 position, SupplyType type, float radius);
    // Does nothing for an item that was placed in the scene.
    void Remove(Ref<CollectableItem> item);

    int GemItemsCount() const;
    // Tapped items, until two seconds after their units were booked.
    int GetTransationsCountWithType(SupplyType type) const;

    bool IsSuppliesSourceUI() const override { return false; }
    Vec3 StartPosition() const override { return _startPosition; }

    Event<CollectableItem&> CollectionBegin;
    Event<CollectableItem&> Collected;

private:
    using Item = Ref<CollectableItem>;

    void OnObjectSelected(Object& target, Vec3 position);
    void OnCollected(CollectableItem& item);
    void CheckAutoLootOfferState();
    void LootOrExpire();
    void MergeResting();
    CallbackPool<Item>& PoolOf(SupplyType type);

    Object& _holder;
    std::vector<Item> _placed;
    bool _isInitialized = false;
    const SuppliesSettings& _settings;
    Storages& _storages;
    IOfferSystem* _offerSystem;

    OrderedMap<SupplyType, std::optional<CallbackPool<Item>>> _pools;
    std::vector<Item> _spawnedItems;
    std::vector<Item> _transactions;
    Vec3 _startPosition{0};
    // After a merge, the drops are left alone for a while.
    Task<> _mergePause;
    bool _autoLootOfferPurchased = false;
};

} // namespace greenhold::settlement
