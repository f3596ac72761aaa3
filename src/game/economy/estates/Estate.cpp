/*
 * Reads an estate's group and level from its name, chooses the record type for each table row, and
 * checks that a table can be completed.
 */
#include "game/economy/estates/Estate.h"

#include <algorithm>
#include <set>

namespace greenhold {

REGISTER(Estate);
REGISTER(EstatesTable);

// Keeps the model's path up to its last underscore and puts the new level after it, so
// "WOOD_STORAGE_3" at level 12 becomes "WOOD_STORAGE_12".
Estate::Estate(const Estate& model, int level)
    : Asset(fmt::format("{}{}", model.Path().substr(0, model.Path().rfind('_') + 1), level)),
      IsSpecial(model.IsSpecial),
      HideInCraftMenu(model.HideInCraftMenu),
      CraftingSound(model.CraftingSound),
      _icon(model._icon),
      _title(model._title),
      _description(model._description),
      _group(model._group),
      _level(level) {}

void Estate::Load(const Value& value, Reader& reader) {
    const std::string name = Name();
    // Splits at the last underscore because group names contain underscores too: "HOUSE_1_2" is
    // group HOUSE_1 at level 2.
    const auto underscore = name.rfind('_');
    const auto group = ParseEnum<EstateGroup>(name.substr(0, underscore));
    const Value level = Value::Word(name.substr(underscore + 1));
    if (!group || level.GetKind() != Value::Kind::Integer)
        value.Fail("'{}' is not a group's name and a level (a new group is named in {})", name,
                   OpenEnum<EstateGroup>::Folder);
    _group = *group;
    _level = SaturateToInt(level.AsInteger());
    Asset::Load(value, reader);
}

void EstatesTable::Row::Read(const Value& value, Reader& reader) {
    // The type must be settled before reading, as fields such as `Supplies` exist in the
    // constructable record alone.
    if (value.Find("time")) {
        const auto constructable = std::make_shared<ConstructableEstateRecord>();
        greenhold::Read(value, *constructable, reader);
        Record = constructable;
    } else {
        Record = std::make_shared<EstateRecord>();
        greenhold::Read(value, *Record, reader);
    }
    // `CheckContent` follows this pointer without testing it.
    if (!Record->Estate) value.Fail("the row names no estate");
}

// Obtains whatever can be obtained until nothing is left, which finds conditions that are missing or circular.
void EstatesTable::CheckContent() const {
    std::vector<const EstateRecord*> waiting;
    for (const Row& row : Records) waiting.push_back(row.Record.get());
    std::set<const Estate*> obtained;
    // A row opens when no lower level of its group is still waiting and its conditions are all
    // obtained. Level 2 thus waits for level 1 even if it names no condition.
    const auto isOpen = [&](const EstateRecord* record) {
        const Estate& estate = *record->Estate;
        const auto isLower = [&](const EstateRecord* other) {
            return other->Estate->Group() == estate.Group() && other->Estate->GetLevel() < estate.GetLevel();
        };
        return std::ranges::none_of(waiting, isLower) &&
               std::ranges::all_of(record->Conditions, [&](const Estate* each) { return obtained.contains(each); });
    };
    // Each pass removes one row or throws, so the loop ends. If two rows need each other, neither
    // opens; the error names the first row still waiting, which may merely depend on the faulty
    // ones.
    while (!waiting.empty()) {
        const auto next = std::ranges::find_if(waiting, isOpen);
        if (next == waiting.end()) throw Error("{} can never be obtained", waiting.front()->Estate->Name());
        obtained.insert((*next)->Estate);
        waiting.erase(next);
    }
}

} // namespace greenhold
