/*
 * Keeps one level per upgrade and carries it to the survivors through modificators, and saves and
 * restores those levels. Each track's modificator reads its value from the table by the track's
 * current level, so a level change needs no walk over the survivors, just a dirty mark. Tracks
 * refer to the table's own entries, so the table must stay alive and its list unchanged while they
 * exist. Loading goes through SetLevel and purchases through Upgrade, and only the latter raises
 * the event.
 */
#include "game/settlement/upgrades/SurvivorsUpgrades.h"

#include <map>

#include "game/settlement/survivors/InGameSurvivor.h"
#include "game/settlement/survivors/LocationSurvivors.h"

namespace greenhold::settlement {
namespace {

constexpr auto LevelsKey = "heroupgrades";

struct SavedLevel {
    int Type = 0;
    int Level = 0;

    DESCRIBE(SavedLevel, (), Type, Level);
};

ModValue* ValueChangedBy(SurvivorUpgradeType type, InGameSurvivor& survivor) {
    // Takes the address of what WorkTime returns, so it has to stay a reference to the survivor's
    // own value; a copy would not compile here.
    const auto timeOf = [&](WorkType work) { return &survivor.Soul().WorkTime(work); };
    switch (type) {
        case SurvivorUpgradeType::MoveSpeed: return &survivor.MoveSpeed;
        case SurvivorUpgradeType::WoodMiningSpeed: return timeOf(WorkType::GatheringWood);
        case SurvivorUpgradeType::StoneMiningSpeed: return timeOf(WorkType::GatheringRocks);
        case SurvivorUpgradeType::IronMiningSpeed: return timeOf(WorkType::GatheringIron);
        case SurvivorUpgradeType::WaterMiningSpeed: return timeOf(WorkType::GatheringWater);
        case SurvivorUpgradeType::BuildSpeed: return timeOf(WorkType::Construction);
        // No value of the survivor belongs to this type, so the result is null and InitStats
        // passes over it.
        case SurvivorUpgradeType::PlankMiningSpeed: break;
    }
    return nullptr;
}

} // namespace

REGISTER(HeroUpgradesTable);

void HeroUpgradesTable::Validate() const {
    // Prices are indexed by the level reached, so a last level of 39 needs at least 40 entries, 0
    // to 39.
    if (std::ssize(Prices) <= LastLevel) throw Error("prices must reach level {}", LastLevel);
    for (const HeroUpgrade& upgrade : Upgrades) {
        // Saves tell upgrades apart by type alone, so two entries of one type would both load the
        // same level.
        if (std::ranges::count(Upgrades, upgrade.Type, &HeroUpgrade::Type) > 1)
            throw Error("{} is listed twice", upgrade.Type);
        // The size test must come first: it stops an empty list from reaching min, which needs at
        // least one element.
        if (std::ssize(upgrade.Values) <= LastLevel || std::ranges::min(upgrade.Values) <= 0)
            throw Error("{} needs a value above 0 for each level up to {}", upgrade.Type, LastLevel);
    }
}

// A level beyond the table gives its last value.
SurvivorsUpgrades::Track::Track(Scope* owner, const HeroUpgrade& upgrade)
    : Upgrade(upgrade), Modificator(owner, 0, [this](float) {
          // Ignores the value passed in and replaces it with the table's: with 40 values, level 45
          // reads entry 39. It captures this, so a track must not be moved or copied once built.
          return Upgrade.Values[std::min<std::size_t>(Level, Upgrade.Values.size() - 1)];
      }) {}

SurvivorsUpgrades::SurvivorsUpgrades(const HeroUpgradesTable& table, LocationSurvivors& survivors)
    : _table(table), _survivors(survivors) {
    // A deque keeps its elements in place as it grows at the end, which the pointer captured by
    // each track's modificator depends on.
    for (const HeroUpgrade& upgrade : table.Upgrades) _tracks.emplace_back(this, upgrade);
}

void SurvivorsUpgrades::Initialize() {
    _survivors.InGame.SubscribeForEach(this, [this](const auto& survivor) { InitStats(*survivor); });
}

void SurvivorsUpgrades::SetLevel(const HeroUpgrade& upgrade, int level) {
    Track& track = _tracks[IndexOf(upgrade)];
    track.Level = level;
    // The modificator can't see that Level changed; without the mark, survivors could go on with
    // the value of the old level.
    track.Modificator.MarkDirty();
}

void SurvivorsUpgrades::Upgrade(const HeroUpgrade& upgrade) {
    SetLevel(upgrade, GetLevel(upgrade) + 1);
    Upgraded.Raise(upgrade, GetLevel(upgrade));
}

int SurvivorsUpgrades::GetPriceOfCheapestUpgrade() const {
    // Upgrades share one price list, so the lowest level stands for the cheapest, provided prices
    // don't fall as levels rise. With levels 3, 1 and 5 the answer is Prices[2].
    const auto lowest = std::ranges::min_element(_tracks, {}, &Track::Level);
    if (lowest == _tracks.end() || lowest->Level + 1 >= std::ssize(_table.Prices)) return IntMax;
    return _table.Prices[lowest->Level + 1];
}

int SurvivorsUpgrades::GetSumOfAllUpgradeLevels() const {
    int sum = 0;
    for (const Track& track : _tracks) sum += track.Level;
    return sum;
}

std::size_t SurvivorsUpgrades::IndexOf(const HeroUpgrade& upgrade) const {
    // Compares addresses, not types: a copy of an entry is not found and throws, so callers must
    // pass the table's own element.
    const auto found = std::ranges::find(_tracks, &upgrade, [](const Track& track) { return &track.Upgrade; });
    if (found == _tracks.end()) throw Error("That {} upgrade is not of this table", upgrade.Type);
    return found - _tracks.begin();
}

void SurvivorsUpgrades::InitStats(InGameSurvivor& survivor) {
    for (Track& track : _tracks) {
        ModValue* value = ValueChangedBy(track.Upgrade.Type, survivor);
        if (!value) continue;
        // The base is the value of level 0; the modificator then puts the current level's value
        // over it.
        value->SetBaseValue(track.Upgrade.Values.front());
        // One who was taken out of the game and put back has it already.
        value->TryRemoveModificator(track.Modificator);
        value->AddModificator(track.Modificator);
    }
}

LoadingResultType HeroUpgradesSaves::Load() {
    const auto levels = _saves.Load(LevelsKey, std::vector<SavedLevel>(), SaveGroup::Default);
    std::map<int, int> taken;
    for (const SavedLevel& saved : levels) {
        // The first valid entry of a type wins. A rejected one is not remembered, so level 50
        // followed by level 7 for the same type loads 7.
        if (taken.contains(saved.Type)) {
            _saves.LeaveOut(LevelsKey, fmt::format("a second level of upgrade {}", saved.Type), SaveGroup::Default);
        } else if (saved.Level < 0 || saved.Level > HeroUpgradesTable::LastLevel) {
            _saves.LeaveOut(LevelsKey, fmt::format("level {} of upgrade {}", saved.Level, saved.Type),
                            SaveGroup::Default);
        } else {
            taken.emplace(saved.Type, saved.Level);
        }
    }
    // Upgrades without a saved level keep the one they have, and saved types that the table
    // doesn't list are passed over.
    for (const HeroUpgrade& upgrade : _table.Upgrades)
        if (const auto saved = taken.find(static_cast<int>(upgrade.Type)); saved != taken.end())
            _upgrades.SetLevel(upgrade, saved->second);
    return LoadingResultType::OK;
}

void HeroUpgradesSaves::OnAppSave() {
    std::vector<SavedLevel> levels;
    for (const HeroUpgrade& upgrade : _table.Upgrades)
        levels.push_back({static_cast<int>(upgrade.Type), _upgrades.GetLevel(upgrade)});
    _saves.Save(LevelsKey, levels, SaveGroup::Default);
}

} // namespace greenhold::settlement
