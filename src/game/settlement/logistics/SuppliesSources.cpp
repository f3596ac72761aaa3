/*
 * Keeps the places that supplies can be taken from, listed by supply type, and ranks them for
 * whoever needs one. Spots and piles wait in two lists as they are injected; Initialize moves the
 * active ones into _spots, hooks the clock and the estate upgrades, and sets the starting
 * capacities. SuppliesSpotsSaves works on the same _spots, so Load must come after Initialize:
 * earlier it would find nothing, and a later resize would scale the restored counts.
 */
#include "game/settlement/logistics/SuppliesSources.h"

#include <utility>

#include "engine/assets/Content.h"
#include "engine/scene/Object.h"
#include "game/core/time/GameTimeService.h"
#include "game/economy/estates/Estate.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/settlement/logistics/SupplySpot.h"

namespace greenhold::settlement {

NEEDS_CONTENT("balance/estates/");

namespace {

template <class T>
bool IsActive(const Ref<T>& injected) {
    return injected && injected->Owner().IsActiveInHierarchy();
}

} // namespace

REGISTER(SuppliesSpotsUpgradesTable);

// Holds every estate of the tables against the upgrades of its group. Three Values cover levels 0
// to 2, so an estate of level 3 throws here, before Resize could meet it in play.
void SuppliesSpotsUpgradesTable::CheckContent() const {
    for (const std::string& path : Global<Content>().List("balance/estates")) {
        const auto* table = dynamic_cast<const EstatesTable*>(&Content::Load<Asset>(path));
        for (const EstatesTable::Row& row : table ? table->Records : std::vector<EstatesTable::Row>()) {
            const Estate& estate = *row.Record->Estate;
            for (const UpgradeInfo& upgrade : Upgrades) {
                if (upgrade.Reason == estate.Group() && estate.GetLevel() >= std::ssize(upgrade.Values))
                    throw Error("the row of {} has no capacity for level {}, which {} gives", EnumName(upgrade.Reason),
                                estate.GetLevel(), path);
            }
        }
    }
}

void SuppliesSources::AddSpot(SupplySpot& spot) {
    _injectedSpots.emplace_back(&spot);
}

void SuppliesSources::AddPile(PileSupplySpot& pile) {
    _injectedPiles.emplace_back(&pile);
}

void SuppliesSources::Initialize() {
    for (const Ref<SupplySpot>& spot : std::exchange(_injectedSpots, {})) {
        if (IsActive(spot) && !SuppliesUtils::IsProcessedSupply(spot->Type()))
            AddFromScene(*spot, spot->Order, spot->RespawnTime);
    }
    // These are made rather than found, so having no source of them is no mistake.
    _spots[SupplyType::WoodPlanks];
    // Indexing alone creates the empty list, and with it FindClosestSource returns no sources for
    // this type where it would otherwise throw.
    _spots[SupplyType::Bricks];
    for (const Ref<PileSupplySpot>& pile : std::exchange(_injectedPiles, {}))
        if (IsActive(pile)) AddFromScene(*pile, SourceOrder::Pile, 0);

    _time.EverySecondTick.Subscribe(this, &SuppliesSources::Recharge);
    _estates.GroupUpgraded.Subscribe(this, [this](EstateGroup group, int level) {
        for (const auto& upgrade : _upgradesTable.Upgrades) {
            if (upgrade.Reason == group) Resize(upgrade, level);
        }
    });
    // The handler above acts on upgrades to come, so the levels already reached are applied here.
    for (const auto& upgrade : _upgradesTable.Upgrades) Resize(upgrade, _estates.GetGroupLevel(upgrade.Reason));
}

// Key stays empty and RespawnTime 0, so Load and Recharge pass such a source over, and no
// SpotEmpty is raised for it.
void SuppliesSources::Add(ISuppliesSource& source, int order) {
    _spots[source.Type()].push_back({.Source = source, .Order = order});
}

// The object's name becomes the save key, so two sources with one name would share a record.
// SpotEmpty follows every change that leaves the count at 0, so resizing an empty spot raises it
// again.
void SuppliesSources::AddFromScene(ISuppliesSource& source, int order, int respawnTime) {
    _spots[source.Type()].push_back({source.Transform()->Name(), source, order, respawnTime});
    source.Changed.Subscribe(this, [this](ISuppliesSource& changed) {
        if (changed.Count() == 0) SpotEmpty.Raise(changed);
    });
}

// Distance decides only between equal orders. Order 2 at 5 units, order 1 at 40 and order 0 at 1
// come out as 1, 2, 0, because 0 is ranked as IntMax. The negative SourceOrder values go ahead of
// these. A known type whose sources are all used up gives an empty list.
std::vector<ISuppliesSource*> SuppliesSources::FindClosestSource(Vec3 position, SupplyType type) const {
    const std::vector<Spot>* entries = _spots.Find(type);
    if (!entries) throw Error("There is no source of {}", EnumName(type));

    struct Ranked {
        std::pair<int, float> Rank;
        ISuppliesSource* Source;
    };
    std::vector<Ranked> ranked;
    for (const Spot& entry : *entries) {
        ISuppliesSource* source = entry.Source.Get();
        const Object* place = source && source->Count() > 0 ? source->Transform() : nullptr;
        if (!place) continue;
        ranked.push_back({{entry.Order == 0 ? IntMax : entry.Order, Distance(position, place->Position())}, source});
    }
    std::ranges::stable_sort(ranked, {}, &Ranked::Rank);

    std::vector<ISuppliesSource*> sources;
    std::ranges::transform(ranked, std::back_inserter(sources), &Ranked::Source);
    return sources;
}

void SuppliesSources::SetCapacityFor(SupplyType type, int capacity) {
    for (const Spot& entry : _spots[type]) {
        if (auto* spot = dynamic_cast<SupplySpot*>(entry.Source.Get())) spot->SetCapacity(capacity, true);
    }
}

void SuppliesSources::Resize(const SuppliesSpotsUpgradesTable::UpgradeInfo& upgrade, int level) {
    if (level >= std::ssize(upgrade.Values))
        throw Error("The spot upgrades have no capacity for level {} of {}", level, EnumName(upgrade.Reason));
    SetCapacityFor(upgrade.Type, upgrade.Values[level]);
}

// A refill takes two steps: the first tick that finds the spot empty sets the time, and a later
// one refills it. Found empty at 100 with a RespawnTime of 30, it is refilled on the first tick at
// 130 or after.
void SuppliesSources::Recharge() {
    for (auto& [type, entries] : _spots) {
        for (Spot& entry : entries) {
            if (entry.RespawnTime <= 0 || !entry.Source || entry.Source->Count() > 0) continue;
            if (entry.NextRechargeTime == 0) {
                entry.NextRechargeTime = _time.ElapsedSeconds + entry.RespawnTime;
            } else if (_time.ElapsedSeconds >= entry.NextRechargeTime) {
                // Cleared before Reset, because Reset raises Changed, and a save made from there
                // must not see the time that has passed.
                entry.NextRechargeTime = 0;
                entry.Source->Reset();
            }
        }
    }
}

LoadingResultType SuppliesSpotsSaves::Load() {
    for (auto& [type, entries] : _sources._spots) {
        for (SuppliesSources::Spot& entry : entries) {
            if (!entry.Key.empty()) Restore(entry);
        }
    }
    return LoadingResultType::OK;
}

// Subscribes to Changed only after the saved count is set, so that restoring does not write the
// save again. With no record the source keeps the count it has.
void SuppliesSpotsSaves::Restore(SuppliesSources::Spot& entry) {
    const auto saved = _saveLoad.TryLoad<SpotSaveData>(entry.Key, SaveGroup::Spots);
    if (auto* spot = dynamic_cast<SupplySpot*>(entry.Source.Get())) {
        if (saved) {
            spot->SetCountForced(saved->Charges);
            entry.NextRechargeTime = saved->NextRechargeTime;
        }
        spot->Changed.Subscribe(this, &SuppliesSpotsSaves::SaveSpot);
    } else if (auto* pile = dynamic_cast<PileSupplySpot*>(entry.Source.Get())) {
        if (saved) pile->SetCountForced(saved->Charges);
        pile->Changed.Subscribe(this, &SuppliesSpotsSaves::SavePile);
    }
}

// A full spot drops its record, since Restore leaves a spot without one as it is; at 3 of 5 the
// record holds 3 charges and no refill time. The count > 0 test makes a spot of capacity 0 count
// as empty rather than full.
void SuppliesSpotsSaves::SaveSpot(ISuppliesSource& spot) {
    const auto& entry = *std::ranges::find_if(_sources._spots.At(spot.Type()),
                                              [&](const auto& each) { return each.Source.Get() == &spot; });
    const int count = spot.Count();
    if (count > 0 && count == spot.Capacity())
        _saveLoad.DeleteKey(entry.Key, SaveGroup::Spots);
    else
        _saveLoad.Save(entry.Key, SpotSaveData{count, count > 0 ? 0 : entry.NextRechargeTime}, SaveGroup::Spots);
}

void SuppliesSpotsSaves::SavePile(ISuppliesSource& pile) {
    _saveLoad.Save(pile.Transform()->Name(), SpotSaveData{pile.Count()}, SaveGroup::Spots);
}

} // namespace greenhold::settlement
