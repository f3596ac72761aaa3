#pragma once

#include <memory>
#include <vector>

#include "engine/di/Lifecycle.h"
#include "engine/scene/Template.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/economy/supplies/Storage.h"
#include "game/offers/OfferHosts.h"

namespace greenhold {
class CountableControl;
class SuppliesSettings;
class ToWorldAttacher;
} // namespace greenhold

namespace greenhold::settlement {

class ExtraSupplies;
class SuppliesSources;

enum class ExtraSuppliesType { MiniGamesReward = 0 };
DESCRIBE_ENUM(ExtraSuppliesType, MiniGamesReward);

// Any amount of one supply, waiting to be carried off. Owned by `ExtraSupplies`.
class ExtraSuppliesBox final : public Scope, public ISuppliesSource {
public:
    ExtraSuppliesBox(SupplyType type, int count, Object& place) : _type(type), _count(count), _place(place) {}

    SupplyType Type() const override { return _type; }
    int Count() const override { return _count; }
    int Capacity() const override { return Storage::Unlimited; }
    Object* Transform() const override { return _place.Get(); }
    void Take(int count) override { AddCount(-count); }
    void Reset() override {}
    void AddCount(int value);

private:
    SupplyType _type;
    int _count;
    Ref<Object> _place;
};

// Where the boxes of one kind stand; seen while any of them holds something.
class ExtraSuppliesSpotView : public Component {
public:
    void Inject(ExtraSupplies& supplies);

    ExtraSuppliesType Type = ExtraSuppliesType::MiniGamesReward;

    DESCRIBE(ExtraSuppliesSpotView, (Component), Type);
};

// The counters that float over the boxes.
class ExtraSuppliesTable : public Component {
public:
    void Inject(const SuppliesSettings& suppliesSettings) { _suppliesSettings = &suppliesSettings; }

    bool IsShown() const { return Owner().IsActive(); }
    void Show(const std::vector<ISuppliesSource*>& sources, Vec3 position);
    void Hide();

private:
    void Fill(CountableControl& row, const ISuppliesSource& source) const;

    TemplateOf<CountableControl> _itemPrefab;
    Ref<Object> _content;
    Ref<ToWorldAttacher> _attacher;
    // Kept from one showing to the next.
    std::vector<Ref<CountableControl>> _rows;
    const SuppliesSettings* _suppliesSettings = nullptr;
    Scope _shown{this};

    DESCRIBE(ExtraSuppliesTable, (Component), _itemPrefab, _content, _attacher);
};

// Takes the rewards that do not go straight into a storage, and offers them to the workers before any other source.
// Owned by the settlement context.
class ExtraSupplies : public Service, public IInitializable, public IPrizeSupplies {
public:
    using BoxesOfKind = OrderedMap<SupplyType, std::unique_ptr<ExtraSuppliesBox>>;

    ExtraSupplies(SuppliesSources& suppliesSources, ExtraSuppliesTable& table)
        : _suppliesSources(suppliesSources), _table(table) {}

    // Each spot of the scene, as it is injected, hidden or not.
    void AddSpotView(ExtraSuppliesSpotView& spot) { _spotsView[spot.Type] = spot.Owner(); }
    void Initialize() override;
    void Add(ExtraSuppliesType type, const SuppliesAmountSDictionary& supplies);
    // The prizes of the mini games.
    void AddPrize(const SuppliesAmountSDictionary& supplies) override {
        Add(ExtraSuppliesType::MiniGamesReward, supplies);
    }
    // In the order in which they were made.
    const OrderedMap<ExtraSuppliesType, BoxesOfKind>& Boxes() const { return _boxes; }

    // For developers: these leave one unit in the first box.
    void ClearAllBoxes();
    void ClearBox(ExtraSuppliesType type);

    // After each `Add`.
    Event<> Added;

private:
    bool HoldsAnything(ExtraSuppliesType type) const;
    void UpdateVisibility();
    void Show(ExtraSuppliesType type);

    SuppliesSources& _suppliesSources;
    ExtraSuppliesTable& _table;
    OrderedMap<ExtraSuppliesType, Ref<Object>> _spotsView;
    OrderedMap<ExtraSuppliesType, BoxesOfKind> _boxes;
};

// Keeps the boxes' contents, also from one location to the next; what is added to them is written at once, since it
// was earned elsewhere. Owned by the settlement context.
class ExtraSuppliesSaves : public Service, public ISaveBehaviour, public IPerformPostLocationComplete {
public:
    ExtraSuppliesSaves(ExtraSupplies& extraSupplies, ISaveLoad& saveLoad)
        : _extraSupplies(extraSupplies), _saveLoad(saveLoad) {}

    LoadingResultType Load() override;
    void OnAppSave() override;
    void PerformPostLocationComplete() override { OnAppSave(); }

private:
    ExtraSupplies& _extraSupplies;
    ISaveLoad& _saveLoad;
};

} // namespace greenhold::settlement
