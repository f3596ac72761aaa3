/*
 * Shows supply counts in one dropdown per group, with the group's lead on the button and the
 * others in rows. A change in a storage updates its one counter, while a change of capacity or
 * lead, or the end of a flight, refreshes all slots through ForceUpdateAll. Supplies flying in are
 * kept as transactions, and the part still in the air is subtracted from the shown count. Groups,
 * _dropdowns and _groupLead share one index, so their sizes must match.
 */
#include "game/settlement/logistics/StoragesPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/supplies/Storages.h"
#include "game/economy/supplies/SuppliesSettings.h"
#include "game/presentation/widgets/Displays.h"

namespace greenhold::settlement {
namespace {

// The first of each group leads it until the player picks another.
const std::vector<std::vector<SupplyType>> Groups{{SupplyType::Wood, SupplyType::Rocks, SupplyType::Iron},
                                                  {SupplyType::WoodPlanks, SupplyType::Bricks},
                                                  {SupplyType::Water},
                                                  {SupplyType::Gems}};

// Key is the supply's index within its group, and the key of its dropdown row as well.
struct Place {
    int Group = 0;
    int Key = 0;
};

std::optional<Place> PlaceOf(SupplyType type) {
    for (int group = 0; group < std::ssize(Groups); ++group) {
        // Iron, for example, is found in group 0 with key 2.
        const auto found = std::ranges::find(Groups[group], type);
        if (found != Groups[group].end()) return Place{group, static_cast<int>(found - Groups[group].begin())};
    }
    return std::nullopt;
}

} // namespace

REGISTER(ItemDropdown);
REGISTER(StoragesPanel);

void ItemDropdown::OnCreate() {
    _button->Clicked.Subscribe(this, &ItemDropdown::Toggle);
    Close(0);
}

void ItemDropdown::SetLead(Sprite* icon, std::string text) {
    _mainSupplyIcon->SetSprite(icon);
    _mainSupplyLabel->SetText(std::move(text));
}

void ItemDropdown::SetIndex(int key, Sprite* icon, std::string text) {
    const auto [entry, isNew] = _items.try_emplace(key);
    if (isNew) {
        entry->second = Instantiate(_itemPrefab, &_content->Owner());
        Object& row = entry->second->Owner();
        // The map is sorted by key, so the distance is the row's place: with rows 0 and 2 present,
        // key 1 goes to index 1, between them.
        row.SetSiblingIndex(static_cast<int>(std::distance(_items.begin(), entry)));
        row.Require<Button>().Clicked.Subscribe(this, [this, key] { IndexSelected.Raise(*this, key); });
    }
    entry->second->Set(icon, std::move(text));
}

void ItemDropdown::Remove(int key) {
    const auto entry = _items.extract(key);
    if (!entry) return;
    // It leaves the layout now, not at the end of the frame.
    Object& row = entry.mapped()->Owner();
    row.SetActive(false);
    // Moved behind the rows still in the map, so the positions counted in SetIndex stay right.
    row.SetSiblingIndex(IntMax);
    Destroy(row);
}

void ItemDropdown::SetCanUnfold(bool canUnfold) {
    _canUnfold = canUnfold;
    _button->Interactable = canUnfold;
    _dropdownIcon->Owner().SetActive(canUnfold);
    if (!canUnfold && _isOpen) Close(0);
}

void ItemDropdown::Open(float seconds) {
    if (!_canUnfold) return;
    _isOpen = true;
    _dropdownIcon->SetSprite(_dropdownOpened);
    _foldout->Owner().SetActive(true);
    // The content's height is read next, and it is current only once the newly shown foldout has
    // been laid out.
    Rect::RebuildLayout();
    const Tween unfolding = Fold(_content->Height(), seconds).Ease(Ease::OutBack);
    if (seconds == 0) unfolding.Complete();
}

void ItemDropdown::Close(float seconds) {
    _isOpen = false;
    _dropdownIcon->SetSprite(_dropdownClosed);
    // Hidden only when the folding ends, so that the movement can be seen.
    const Tween folding = Fold(0, seconds).OnComplete([this] { _foldout->Owner().SetActive(false); });
    if (seconds == 0) folding.Complete();
}

Tween ItemDropdown::Fold(float height, float seconds) {
    // An older tween would fight over the height, and one left from Close would hide a foldout
    // that has just been opened again.
    Tween::KillAll(_foldout);
    return Tween::To(this, _foldout, &Rect::Height, &Rect::SetHeight, height, seconds);
}

void StoragesPanel::Inject(const SuppliesSettings& suppliesSettings, Storages& storages,
                           SuppliesAttractorFactory& suppliesAttractorFactory) {
    _suppliesSettings = &suppliesSettings;
    _storages = &storages;
    _suppliesAttractorFactory = &suppliesAttractorFactory;
    for (int group = 0; group < std::ssize(Groups); ++group) {
        _groupLead.push_back(Groups[group].front());
        _dropdowns[group]->IndexSelected.Subscribe(
            this, [this, group](ItemDropdown&, int key) { OnIndexSelected(group, key); });
    }
    storages.List.SubscribeForEach(this, &StoragesPanel::OnStorageAdded);
    storages.CapacityChanged.Subscribe(this, &StoragesPanel::ForceUpdateAll);
}

void StoragesPanel::Validate() const {
    if (_dropdowns.size() != Groups.size()) throw Error("There must be {} dropdowns", Groups.size());
}

void StoragesPanel::OnEnable() {
    // OnDisable drops the flights, so amounts that were held back have to be shown in full now.
    ForceUpdateAll();
}

void StoragesPanel::OnUpdate() {
    // A finished flight no longer holds anything back, so the counters need a refresh.
    if (_transactions.remove_if([](const Transaction& each) { return each.Attractor->IsCompleted(); }) > 0)
        ForceUpdateAll();
}

Object& StoragesPanel::Get(SupplyType type) const {
    return _dropdowns[PlaceOf(type).value_or(Place()).Group]->Owner();
}

void StoragesPanel::OnStorageAdded(Storage* storage) {
    storage->Changed.Subscribe(this, [this, type = storage->Type()] { UpdateStorageCounter(type); });
    if (std::ranges::count(_exclusionSupplyTypes, storage->Type()) == 0)
        storage->Added.Subscribe(this, &StoragesPanel::OnSupplyAddedToStorage);
}

void StoragesPanel::OnSupplyAddedToStorage(Storage& storage, AddToStorageArgs args) {
    if (!args.Source || !IsActiveAndEnabled()) return;
    // Kept in a list because the callback holds a reference to this entry, which must stay valid
    // while others are added or removed.
    Transaction& transaction = _transactions.emplace_back(storage.Type(), args.Amount);
    transaction.Attractor = _suppliesAttractorFactory->PlayFromSource(
        *args.Source, Get(storage.Type()), args.Amount, storage.Type(),
        // The swarm may be larger than the amount.
        [&transaction](int arrived) { transaction.FinishedAmount = std::min(arrived, transaction.Amount); });
    // Without a flight OnUpdate would have no attractor to ask, so the entry goes at once and the
    // amount counts in full.
    if (!transaction.Attractor) _transactions.pop_back();
}

void StoragesPanel::OnIndexSelected(int group, int key) {
    _groupLead[group] = Groups[group][key];
    // UpdateSlot doesn't remove the row of a leading supply, so the picked one's row goes here.
    // The former lead gets a row in the update below if it has capacity.
    _dropdowns[group]->Remove(key);
    ForceUpdateAll();
    _dropdowns[group]->Close(_dropdowns[group]->CloseTime);
}

void StoragesPanel::ForceUpdateAll() {
    for (int group = 0; group < std::ssize(Groups); ++group) UpdateSlot(group);
}

void StoragesPanel::UpdateSlot(int group) {
    // Capacity above zero, not free space: a full storage keeps its row.
    const auto hasRoom = [this](SupplyType type) { return (*_storages)[type].Capacity() > 0; };
    const std::vector<SupplyType>& types = Groups[group];
    ItemDropdown& slot = *_dropdowns[group];
    // Gems have their slot even without capacity.
    slot.Owner().SetActive(types.front() == SupplyType::Gems || std::ranges::any_of(types, hasRoom));
    if (!slot.Owner().IsActive()) return;

    bool hasRows = false;
    for (int key = 0; key < std::ssize(types); ++key) {
        const bool leads = types[key] == _groupLead[group];
        if (leads || hasRoom(types[key])) {
            UpdateStorageCounter(types[key]);
            hasRows |= !leads;
        } else {
            slot.Remove(key);
        }
    }
    slot.SetCanUnfold(hasRows);
}

void StoragesPanel::UpdateStorageCounter(SupplyType type) {
    const auto place = PlaceOf(type);
    if (!place) return;
    ItemDropdown& slot = *_dropdowns[place->Group];
    if (type == _groupLead[place->Group])
        slot.SetLead(_suppliesSettings->GetIcon(type), GetStorageCountFormatted(type));
    else
        slot.SetIndex(place->Key, _suppliesSettings->GetIcon(type), GetStorageCountFormatted(type));
}

std::string StoragesPanel::GetStorageCountFormatted(SupplyType type) const {
    const Storage& storage = (*_storages)[type];
    std::int64_t count = storage.Count();
    for (const Transaction& each : _transactions) {
        // With 50 stored and a flight of 10 of which 4 have arrived, the count is 50 + 4 - 10 =
        // 44.
        if (each.Type == type) count += each.FinishedAmount - each.Amount;
    }
    // Supplies spent while their flight is still on can bring the sum below zero, hence the lower
    // bound.
    const int shown = Clamp(SaturateToInt(count), 0, storage.Capacity());
    return storage.Capacity() == Storage::Unlimited ? std::to_string(shown)
                                                    : fmt::format("{}/{}", shown, storage.Capacity());
}

} // namespace greenhold::settlement
