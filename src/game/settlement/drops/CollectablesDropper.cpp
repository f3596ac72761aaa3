/*
 * Spawns rewards from one pool per supply type, pays them into the storages and returns them to
 * their pool. A tap or the auto-loot starts an item's `Collect`; when its animation ends,
 * `OnCollected` books the units and returns the item after a short wait. `Tick` collects or
 * expires aged items first, and then merges crowded ones. Items placed in the scene are paid the
 * same way, but stay out of `_spawnedItems` and so are neither aged nor merged.
 */
#include "game/settlement/drops/CollectablesDropper.h"

#include <utility>

#include "engine/async/Waits.h"
#include "engine/di/Context.h"
#include "game/core/utility/TemplatePool.h"
#include "game/economy/supplies/Storages.h"
#include "game/economy/supplies/SuppliesSettings.h"
#include "game/offers/IOfferSystem.h"
#include "game/presentation/camera/TapTap.h"

namespace greenhold::settlement {
namespace {

constexpr float AutoLootDelay = 2;
// Long enough for the effect of its vanishing.
constexpr float LingerSeconds = 2;
constexpr std::size_t MostUnmergedItems = 20;
constexpr float MergePauseSeconds = 0.5f;

class CollectablesInstaller : public Installer {
    void Install(Container& container) override { container.Bind<CollectablesDropper>(std::ref(Owner())); }

    DESCRIBE(CollectablesInstaller, (Installer));
};

REGISTER(CollectablesInstaller);

} // namespace

CollectablesDropper::CollectablesDropper(Object& holder, TapTap& tapTap, const SuppliesSettings& settings,
                                         Storages& storages, IOfferSystem* offerSystem)
    : _holder(holder), _settings(settings), _storages(storages), _offerSystem(offerSystem) {
    tapTap.Tap.Subscribe(this, &CollectablesDropper::OnObjectSelected);
    if (_offerSystem) _offerSystem->SomeOfferPurchased.Subscribe(this, [this] { CheckAutoLootOfferState(); });
}

void CollectablesDropper::Add(CollectableItem& item) {
    // After the start, injected items come from the pools, and `SpawnGemItem` tracks those itself.
    if (!_isInitialized) _placed.emplace_back(&item);
}

void CollectablesDropper::Initialize() {
    _isInitialized = true;
    for (const Item& item : std::exchange(_placed, {})) {
        if (!item || !item->Owner().IsActiveInHierarchy()) continue;
        item->GemsAmount = 1;
        item->Collected.Subscribe(this, &CollectablesDropper::OnCollected);
    }
    CheckAutoLootOfferState();
}

void CollectablesDropper::Tick() {
    // The pause holds back looting and expiry as well as merging.
    if (!_mergePause.IsDone()) return;
    LootOrExpire();
    // Twenty items are left alone; the twenty-first sets off a merge.
    if (_spawnedItems.size() <= MostUnmergedItems) return;
    // The pause of 0.5 s outlasts the merge's slide of 0.4 s, so one round has landed before the
    // next begins.
    _mergePause = After(this, MergePauseSeconds, [] {});
    MergeResting();
}

void CollectablesDropper::SpawnGems(Vec3 position, int amount, SupplyType type, float radius) {
    const float items = _settings.MergeMultiplierCurve.Evaluate(static_cast<float>(amount));
    // A curve value that is not finite drops nothing, as it has no int to be rounded to.
    for (int left = std::isfinite(items) ? CeilToInt(items) : 0; left > 0; --left) {
        // Each share is the rest divided by the items left, rounded up: 10 over 3 items gives 4, 3
        // and 3, with no unit lost.
        const int share = amount / left + (amount % left > 0 ? 1 : 0);
        SpawnGemItem(position, type, radius).Set(share);
        amount -= share;
    }
}

CollectableItem& CollectablesDropper::SpawnGemItem(Vec3 position, SupplyType type, float radius) {
    CollectableItem& item = *_spawnedItems.emplace_back(PoolOf(type).Take());
    item.Collected.Subscribe(this, &CollectablesDropper::OnCollected);
    item.Owner().SetPosition(position);
    item.Force = radius * 100;
    item.StartAging(AutoLootDelay, _settings.GemExpireTime);
    return item;
}

void CollectablesDropper::Remove(Item item) {
    // The erase doubles as a guard: an item that is no longer listed was already returned, and
    // must not enter its pool twice.
    if (std::erase(_spawnedItems, item) == 0 || !item) return;
    item->Collected.Unsubscribe(this);
    PoolOf(item->SupplyType).Return(item);
}

int CollectablesDropper::GemItemsCount() const {
    return static_cast<int>(
        std::ranges::count_if(_spawnedItems, [](const Item& item) { return item && item->Owner().IsActive(); }));
}

int CollectablesDropper::GetTransationsCountWithType(SupplyType type) const {
    return static_cast<int>(
        std::ranges::count_if(_transactions, [type](const Item& item) { return item && item->SupplyType == type; }));
}

void CollectablesDropper::OnObjectSelected(Object& target, Vec3) {
    auto* item = target.GetInParents<CollectableItem>();
    // A second tap during the collecting animation stops here, so the item is paid once.
    if (!item || item->IsCollected()) return;
    _transactions.emplace_back(item);
    item->Collect();
    CollectionBegin.Raise(*item);
}

void CollectablesDropper::OnCollected(CollectableItem& item) {
    // The position is set before the booking, because the storage receives this object as its
    // source and can ask it for `StartPosition`.
    _startPosition = item.Owner().Position();
    _storages[item.SupplyType].PutFromSource(*this, item.GemsAmount);
    Collected.Raise(item);
    // The pointer is held as a `Ref`, since the item may be gone when the wait ends. For an
    // auto-looted item the first erase finds nothing, as only taps are listed in `_transactions`.
    After(this, LingerSeconds, [this, booked = Item(item)] {
        std::erase(_transactions, booked);
        Remove(booked);
    });
}

void CollectablesDropper::CheckAutoLootOfferState() {
    _autoLootOfferPurchased = _offerSystem && (_offerSystem->IsOfferPurchased(AutoLootOfferAndroidId) ||
                                               _offerSystem->IsOfferPurchased(AutoLootOfferIosId));
}

void CollectablesDropper::LootOrExpire() {
    std::erase_if(_spawnedItems, [](const Item& item) { return !item; });
    // Walking backwards keeps the indices still to come valid when `Remove` erases the current
    // one. The copy in `item` outlives its erased slot.
    for (std::size_t index = _spawnedItems.size(); index-- > 0;) {
        const Item item = _spawnedItems[index];
        // One that is on its way leaves by itself, once it has paid.
        if (item->IsCollected()) continue;
        if (_autoLootOfferPurchased && item->IsLootDue()) {
            if (item->GemsAmount > 0) item->Collect();
        } else if (item->IsExpired()) {
            Remove(item);
        }
    }
}

void CollectablesDropper::MergeResting() {
    constexpr float RestingSpeed = 0.1f;
    constexpr float Reach = 5;
    constexpr float Seconds = 0.4f;
    // `Merge` marks its item collected and leaves it 0 units, so an item that was merged away can
    // neither keep nor be taken again in this round. Null items were already dropped by
    // `LootOrExpire`, which has to run first.
    const auto takesPart = [](const Item& item) { return !item->IsCollected() && item->GemsAmount > 0; };
    for (auto keeper = _spawnedItems.begin(); keeper != _spawnedItems.end(); ++keeper) {
        if (!takesPart(*keeper) || (*keeper)->Speed() > RestingSpeed) continue;
        // Just the later items are offered to a keeper. With 2, 3 and 1 units in reach of each
        // other, the first ends with 6. The list itself changes later, as each slide completes.
        for (const Item& item : std::ranges::subrange(keeper + 1, _spawnedItems.end()))
            if (takesPart(item) && Distance(item->Owner().Position(), (*keeper)->Owner().Position()) < Reach)
                item->Merge(**keeper, Seconds).OnComplete([this, item] { Remove(item); });
    }
}

CallbackPool<CollectablesDropper::Item>& CollectablesDropper::PoolOf(SupplyType type) {
    auto& pool = _pools[type];
    // A pool is made at the first drop of its type. If the settings have no template for it, the
    // slot stays empty and the next call throws again.
    if (!pool) {
        Template* source = _settings.GetCollectablePrefab(type);
        if (!source) throw Error("{} has no collectablePrefab, and cannot be dropped", type);
        pool = MakeTemplatePool(TemplateOf<CollectableItem>(*source), _holder);
    }
    return *pool;
}

} // namespace greenhold::settlement
