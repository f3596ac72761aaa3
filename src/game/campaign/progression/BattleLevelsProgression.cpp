/*
 * Keeps the player's place in the campaign and turns it into the level to play. The constructor
 * loads both saves, repairs their numbers and then matches the location to the scene switcher's
 * count; later changes go through methods that write the whole struct back. Level indices grow
 * without wrapping, and the lookups map those past the location's end onto arena, loop or repeated
 * levels.
 */
#include "game/campaign/progression/BattleLevelsProgression.h"

#include <fmt/format.h>

#include "engine/scene/World.h"
#include "game/core/cheats/Cheats.h"
#include "game/core/startup/ScenesSwitcher.h"

namespace greenhold {
namespace {

constexpr std::string_view MainKey = "BattleLevelProgressionData";
constexpr std::string_view IntroKey = "IntroBattleLevelsProgressionData";

constexpr int ArenaCycle = 6;
constexpr int ArenaStep = ArenaCycle - 1;
// The first arena fight comes after half a cycle.
constexpr int FirstStep = 3;

// Far beyond any play, and far enough from the largest int for the sums below.
constexpr int HighestLevelIndex = 1'000'000;

// The lists must not be empty, or the remainder divides by zero;
// `InfinityArenaLevelsCollection::Validate` demands an entry in both.
CampaignLevel& Cyclic(const std::vector<Deferred<CampaignLevel>>& levels, int index) {
    return *levels[index % levels.size()];
}

} // namespace

BattleLevelsProgression::BattleLevelsProgression(const BattleLevelsGroups& groups, ISaveLoad& saves,
                                                 ScenesSwitcher& scenes)
    : _groups(groups),
      _saves(saves),
      _scenes(scenes),
      _data(saves.Load(MainKey, BattleLevelProgressionData())),
      _introData(saves.Load(IntroKey, IntroBattleLevelsProgressionData())) {
    LeaveOutOfRange();
    const int completed = _scenes.CompletedLevels();
    // The switcher's count wins over the saved location. A save at location 0, level 12, read once
    // one location is completed, becomes location 1, level 0. This changes memory only, until the
    // next save of the main data.
    if (std::exchange(_data.CurrentLocationIndex, completed) != completed) _data.CurrentLevelIndex = 0;
    // The cheat takes a 1-based number; anything below 1 opens the first level.
    AddCheat(this, "battle-set-level", [this](int number) { SetLevel(std::max(number, 1) - 1); });
    // No flow reaches the intro map while the intro counts as finished, so developers open it from here.
    AddCheat(this, "intro-map", [this] {
        _scenes.SwitchWithTransitionScreen({Global<World>().ActiveScene().Name(), SceneNames::IntroMap});
    });
}

// A damaged or hand-made number is read as never played, with a log line, and the file is set aside.
void BattleLevelsProgression::LeaveOutOfRange() {
    // Only the bad number is zeroed; the other fields keep their loaded values. With `IntMax` as
    // the limit, just negative numbers are caught.
    const auto leaveOut = [this](std::string_view key, int& number, int most, std::string_view what) {
        if (number >= 0 && number <= most) return;
        _saves.LeaveOut(key, fmt::format("{} {}", what, number));
        number = 0;
    };
    leaveOut(MainKey, _data.CurrentLevelIndex, HighestLevelIndex, "the level index");
    leaveOut(MainKey, _data.LoseCount, IntMax, "the count of lost battles");
    leaveOut(IntroKey, _introData.DialoguesFinished, IntMax, "the count of finished dialogues");
    leaveOut(IntroKey, _introData.LevelsFinished, IntMax, "the count of finished intro levels");
}

int BattleLevelsProgression::CompletedLocations() const {
    return _scenes.CompletedLevels();
}

InfiniteLevelsProgress BattleLevelsProgression::GetInfiniteLevelsProgress() const {
    if (!LevelsOver()) return {};
    // The first level past the end has step 3 of 5 and the third has step 5, the arena fight; the
    // next fight comes six levels later.
    return {(CurrentLevelIndex() - LevelsCount() + FirstStep) % ArenaCycle, ArenaStep};
}

bool BattleLevelsProgression::IsArenaLevel() const {
    const InfiniteLevelsProgress progress = GetInfiniteLevelsProgress();
    // Before the end both numbers are 0 and compare equal, so callers must check `LevelsOver`
    // first, as `CurrentLevel` does.
    return progress.Step == progress.Total;
}

CampaignLevel& BattleLevelsProgression::CurrentLevel() const {
    const InfinityArenaLevelsCollection* arena = Levels().InfinityArenaLevels;
    if (!LevelsOver() || !arena) return GetLevelInfo(LoopedLevelIndex());
    const int pastEnd = CurrentLevelIndex() - LevelsCount();
    // Counts the arena fights already behind, so that each list advances without gaps. Past-end
    // positions 0 and 1 take loop levels 0 and 1, position 2 takes arena fight 0, position 3 takes
    // loop level 2, and position 8 takes arena fight 1.
    const int fights = (pastEnd + FirstStep) / ArenaCycle;
    return IsArenaLevel() ? Cyclic(arena->ArenaFightLevels, fights) : Cyclic(arena->LoopLevels, pastEnd - fights);
}

int BattleLevelsProgression::GetLoopedLevelIndex(int index) const {
    // With ten levels and a loop start index of 3, index 10 maps to 3, 16 to 9 and 17 to 0.
    return index < LevelsCount() ? index
                                 : (index - LevelsCount() + Levels().LoopLevelsStartLevelIndex()) % LevelsCount();
}

std::optional<int> BattleLevelsProgression::TryGetLoopLevelsLoopCount(int index) const {
    if (index < LevelsCount()) return std::nullopt;
    // Counts levels past the end, not whole rounds: with ten levels, index 10 gives 1 and index 25
    // gives 16.
    return index - LevelsCount() + 1;
}

void BattleLevelsProgression::SetLevel(int index) {
    // The clamp also stops `Next` at the highest index.
    _data.CurrentLevelIndex = Clamp(index, 0, HighestLevelIndex);
    SaveMainData();
}

void BattleLevelsProgression::SaveFirstLevelStarted() {
    _data.IsFirstLevelStarted = true;
    SaveMainData();
}

void BattleLevelsProgression::IncrementLoseCount() {
    // The sum is made in 64 bits, so a count at the largest int stays there instead of
    // overflowing.
    _data.LoseCount = SaturateToInt(std::int64_t{_data.LoseCount} + 1);
    SaveMainData();
}

void BattleLevelsProgression::ResetLoseCount() {
    _data.LoseCount = 0;
    SaveMainData();
}

void BattleLevelsProgression::FinishDialogue() {
    ++_introData.DialoguesFinished;
    SaveIntroData();
}

int BattleLevelsProgression::IntroLevelIndex(int introLevels) const {
    if (introLevels <= 0) return 0;
    // With three intro levels, a campaign at index 1 gives 1; past the intro, seven finished
    // levels give 7 % 3 = 1. The check above keeps the divisor from being zero.
    return IsPastIntro(introLevels) ? _introData.LevelsFinished % introLevels : CurrentLevelIndex();
}

void BattleLevelsProgression::FinishIntroLevel(int introLevels) {
    if (!IsPastIntro(introLevels)) return Next();
    _introData.LevelsFinished = SaturateToInt(std::int64_t{_introData.LevelsFinished} + 1);
    SaveIntroData();
}

void BattleLevelsProgression::FinishComics() {
    _introData.IsComicsCompleted = true;
    SaveIntroData();
}

// The player can travel on for ever; later locations replay the last one's campaign.
const BattleLevelsCollection& BattleLevelsProgression::Levels() const {
    // The upper bound needs at least one location, which `BattleLevelsGroups::Validate` demands.
    return *_groups.Locations[Clamp(CurrentLocationIndex(), 0, static_cast<int>(_groups.Locations.size()) - 1)];
}

const CampaignLevel& BattleLevelsProgression::PowerLevel() const {
    return GetLevelInfo(std::min(CurrentLevelIndex(), LevelsCount() - 1));
}

void BattleLevelsProgression::SaveMainData() const {
    _saves.Save(MainKey, _data);
}

void BattleLevelsProgression::SaveIntroData() const {
    _saves.Save(IntroKey, _introData);
}

} // namespace greenhold
