/*
 * Keeps rewards in boxes by kind and supply, registers each box as a source of supplies, and shows
 * the kind's spot with a table of counters. A change of a count travels through `Changed` to the
 * spot's visibility and to the matching row. Saved contents come back through the same `Add` as
 * new rewards. The spot of a kind has to be registered before anything is added to it, because a
 * new box takes its place from there.
 */
#include "game/settlement/logistics/ExtraSupplies.h"

#include "game/core/cheats/Cheats.h"
#include "game/core/utility/NumberConverter.h"
#include "game/economy/supplies/SuppliesSettings.h"
#include "game/presentation/widgets/Displays.h"
#include "game/presentation/widgets/WorldCanvas.h"
#include "game/settlement/logistics/SuppliesSources.h"

namespace greenhold::settlement {
namespace {

constexpr float TableHeight = 2;

// Loading and saving share this key; contents saved under another one would not be found.
std::string SaveKey(ExtraSuppliesType type) {
    return fmt::format("extraSupplies_{}", type);
}

} // namespace

REGISTER(ExtraSuppliesSpotView);
REGISTER(ExtraSuppliesTable);

void ExtraSuppliesBox::AddCount(int value) {
    // The sum is made in 64 bits and then clamped, so 2,000,000,000 plus 2,000,000,000 stops at
    // the largest int instead of overflowing.
    _count = SaturateToInt(std::int64_t{_count} + value);
    Changed.Raise(*this);
}

void ExtraSuppliesTable::Show(const std::vector<ISuppliesSource*>& sources, Vec3 position) {
    _attacher->AttachedPosition = position;
    Owner().SetActive(true);
    while (_rows.size() < sources.size()) _rows.emplace_back(Instantiate(_itemPrefab, _content.Get()));
    // Rows left over from a longer showing stay hidden, since `Hide` switched all of them off.
    for (std::size_t i = 0; i < sources.size(); ++i) {
        Fill(*_rows[i], *sources[i]);
        sources[i]->Changed.Subscribe(&_shown, [this, i](ISuppliesSource& source) { Fill(*_rows[i], source); });
    }
}

void ExtraSuppliesTable::Hide() {
    // The subscriptions end first, because a later change would switch a hidden row on again
    // through `Fill`.
    _shown.CancelWork();
    for (const auto& row : _rows) row->Owner().SetActive(false);
    Owner().SetActive(false);
}

void ExtraSuppliesTable::Fill(CountableControl& row, const ISuppliesSource& source) const {
    const int count = source.Count();
    // An emptied box loses its row but keeps its index, so the row returns when the box is filled
    // again.
    row.Owner().SetActive(count > 0);
    row.Set(_suppliesSettings->GetIcon(source.Type()), NumberConverter::ToAbbreviationString(count),
            static_cast<float>(count) / static_cast<float>(source.Capacity()));
}

void ExtraSuppliesSpotView::Inject(ExtraSupplies& supplies) {
    supplies.AddSpotView(*this);
}

void ExtraSupplies::Initialize() {
    for (const auto& [type, spot] : _spotsView)
        if (spot) spot->SetActive(false);
    // Zero amounts create the boxes in a fixed order without showing anything, and change nothing
    // in boxes that exist already.
    Add(ExtraSuppliesType::MiniGamesReward, {{SupplyType::Wood, 0}, {SupplyType::Rocks, 0}, {SupplyType::Iron, 0}});
    AddCheat(this, "extra-supplies-clear-box", &ExtraSupplies::ClearAllBoxes);
}

void ExtraSupplies::Add(ExtraSuppliesType type, const SuppliesAmountSDictionary& supplies) {
    BoxesOfKind& boxes = _boxes[type];
    for (const auto& [supply, amount] : supplies) {
        // An existing box is topped up, not replaced: the sources and the table's subscriptions
        // refer to that object.
        if (const auto* box = boxes.Find(supply)) {
            (*box)->AddCount(amount);
            continue;
        }
        auto& box = boxes[supply] = std::make_unique<ExtraSuppliesBox>(supply, amount, *_spotsView.At(type));
        box->Changed.Subscribe(this, &ExtraSupplies::UpdateVisibility);
        _suppliesSources.Add(*box, SourceOrder::Box);
    }
    // A new box gets its amount in the constructor, which raises no `Changed`, so the spot has to
    // be shown from here.
    if (HoldsAnything(type)) Show(type);
    Added.Raise();
}

void ExtraSupplies::ClearAllBoxes() {
    for (const auto& [type, boxes] : _boxes) ClearBox(type);
}

void ExtraSupplies::ClearBox(ExtraSuppliesType type) {
    if (!_boxes.Contains(type)) return;
    int target = 1;
    // The first box gets the target 1 and the others 0: counts of 5 and 3 are changed by -4 and
    // -3.
    for (const auto& [supply, box] : _boxes.At(type)) box->AddCount(std::exchange(target, 0) - box->Count());
    Show(type);
}

bool ExtraSupplies::HoldsAnything(ExtraSuppliesType type) const {
    return std::ranges::any_of(_boxes.At(type), [](const auto& entry) { return entry.second->Count() > 0; });
}

void ExtraSupplies::UpdateVisibility() {
    for (const auto& [type, boxes] : _boxes) {
        const bool holdsAnything = HoldsAnything(type);
        _spotsView.At(type)->SetActive(holdsAnything);
        if (!holdsAnything) _table.Hide();
    }
}

void ExtraSupplies::Show(ExtraSuppliesType type) {
    Object& spot = *_spotsView.At(type);
    spot.SetActive(true);
    // An open table follows its boxes by itself, and showing it again would subscribe to them
    // twice.
    if (_table.IsShown()) return;
    std::vector<ISuppliesSource*> sources;
    for (const auto& [supply, box] : _boxes.At(type)) sources.push_back(box.get());
    _table.Show(sources, spot.Position() + Axis::Up * TableHeight);
}

LoadingResultType ExtraSuppliesSaves::Load() {
    for (const auto& [name, type] : EnumEntries<ExtraSuppliesType>) {
        auto saved = _saveLoad.TryLoad<SuppliesAmountSDictionary>(SaveKey(type), SaveGroup::Spots);
        if (!saved) continue;
        // Negative amounts are reported and dropped, while zeros stay and restore an empty box.
        saved->RemoveIf([&](const auto& entry) {
            if (entry.second >= 0) return false;
            _saveLoad.LeaveOut(SaveKey(type), fmt::format("a box of {} {}", entry.second, entry.first),
                               SaveGroup::Spots);
            return true;
        });
        _extraSupplies.Add(type, *saved);
    }
    // Subscribed after the loop, so that restoring one kind does not write the saves while others
    // are still to be loaded.
    _extraSupplies.Added.Subscribe(this, &ExtraSuppliesSaves::OnAppSave);
    return LoadingResultType::OK;
}

void ExtraSuppliesSaves::OnAppSave() {
    for (const auto& [type, boxes] : _extraSupplies.Boxes()) {
        SuppliesAmountSDictionary counts;
        for (const auto& [supply, box] : boxes) counts[supply] = box->Count();
        _saveLoad.Save(SaveKey(type), counts, SaveGroup::Spots);
    }
}

} // namespace greenhold::settlement
