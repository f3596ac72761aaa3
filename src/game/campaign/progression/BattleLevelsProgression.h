#pragma once

#include <optional>

#include "game/campaign/progression/BattleLevels.h"
#include "game/core/saves/ISaveLoad.h"

namespace greenhold {

class ScenesSwitcher;

struct BattleLevelProgressionData {
    bool IsFirstLevelStarted = false;
    int CurrentLocationIndex = 0;
    // Grows on past the location's last level.
    int CurrentLevelIndex = 0;
    int LoseCount = 0;

    DESCRIBE(BattleLevelProgressionData, (), IsFirstLevelStarted, CurrentLocationIndex, CurrentLevelIndex, LoseCount);
};

struct IntroBattleLevelsProgressionData {
    bool IsComicsCompleted = false;
    int DialoguesFinished = 0;
    int LevelsFinished = 0;

    DESCRIBE(IntroBattleLevelsProgressionData, (), IsComicsCompleted, DialoguesFinished, LevelsFinished);
};

struct InfiniteLevelsProgress {
    int Step = 0;
    int Total = 0;
};

// Where the player stands in the campaign. Each scene's context owns one, which reads the save when it is made and
// writes every change back at once.
class BattleLevelsProgression : public Service, public IPerformLocationComplete {
public:
    BattleLevelsProgression(const BattleLevelsGroups& groups, ISaveLoad& saves, ScenesSwitcher& scenes);

    int CurrentLevelIndex() const { return _data.CurrentLevelIndex; }
    int CurrentLocationIndex() const { return _data.CurrentLocationIndex; }
    // As the saves have it now: a location completed in this scene counts at once.
    int CompletedLocations() const;
    int LoseCount() const { return _data.LoseCount; }
    bool IsFirstLevelStarted() const { return _data.IsFirstLevelStarted; }
    bool IntroFinished() const { return true; }
    int CurrentDialogueIndex() const { return _introData.DialoguesFinished; }
    bool IsComicsFinished() const { return _introData.IsComicsCompleted; }
    // The level of an intro of that many levels that the intro map and its crowd run play. A new game's intro levels
    // are the first location's first, so while the campaign stands among them it is the campaign's level; the
    // developer panel opens the intro map in any game, and past them the intro counts the levels that it has played
    // since, and starts over after its last.
    int IntroLevelIndex(int introLevels) const;
    bool IsPastIntro(int introLevels) const { return CurrentLocationIndex() > 0 || CurrentLevelIndex() >= introLevels; }

    int LevelsCount() const { return Levels().Count(); }
    bool LevelsOver() const { return CurrentLevelIndex() >= LevelsCount(); }
    bool IsInfiniteLevel() const { return LevelsOver(); }
    bool HasInfinityArenaLevels() const { return Levels().InfinityArenaLevels != nullptr; }
    InfiniteLevelsProgress GetInfiniteLevelsProgress() const;
    // Only meaningful past the last level.
    bool IsArenaLevel() const;

    CampaignLevel& CurrentLevel() const;
    // Without looping.
    CampaignLevel& GetLevelInfo(int index) const { return *Levels()[index]; }
    // Past the end these stay those of the last level.
    int GetCurrentLevelBattlePower() const { return PowerLevel().BattlePower; }
    int GetCurrentLevelBattlePowerUI() const { return PowerLevel().BattlePowerUI; }
    int LoopedLevelIndex() const { return GetLoopedLevelIndex(CurrentLevelIndex()); }
    int GetLoopedLevelIndex(int index) const;
    // 1 for the first level past the end; nothing before it.
    std::optional<int> TryGetLoopLevelsLoopCount(int index) const;

    void Next() { SetLevel(CurrentLevelIndex() + 1); }
    void SetLevel(int index);
    void SaveFirstLevelStarted();
    void IncrementLoseCount();
    void ResetLoseCount();
    void FinishDialogue();
    // An intro level played: among the intro's levels the campaign moves on, past them only the intro's own count.
    void FinishIntroLevel(int introLevels);
    void FinishComics();
    void PerformLocationComplete() override { SetLevel(0); }

private:
    const BattleLevelsCollection& Levels() const;
    const CampaignLevel& PowerLevel() const;
    void LeaveOutOfRange();
    void SaveMainData() const;
    void SaveIntroData() const;

    const BattleLevelsGroups& _groups;
    ISaveLoad& _saves;
    ScenesSwitcher& _scenes;
    BattleLevelProgressionData _data;
    IntroBattleLevelsProgressionData _introData;
};

} // namespace greenhold
