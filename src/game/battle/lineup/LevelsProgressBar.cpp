/*
 * Fills a bar with one page of level cells, the page that holds the current level. Each cell gets
 * a colour from its state and at most one icon, and the current one pulses without end. State and
 * icon are worked out from the level index and the passed sources, so the bar keeps no level of
 * its own. Validate guards what FillCells relies on: a positive count, a container, a prefab and a
 * colour for each state.
 */
#include "game/battle/lineup/LevelsProgressBar.h"

#include "engine/ui/Rect.h"
#include "game/battle/lineup/SquadBuildingHud.h"
#include "game/campaign/IconsStorage.h"
#include "game/campaign/missions/BattleMissions.h"
#include "game/core/utility/IconsInfosCollection.h"

namespace greenhold::battle {

REGISTER(LevelsProgressBarCell);
REGISTER(LevelsProgressBar);

void LevelsProgressBarCell::SetColor(std::array<std::uint8_t, 4> rgba) {
    // Dividing by a float keeps the fraction: 128 becomes about 0.5, where whole-number division
    // would give 0.
    _cellBackgroundImage->SetColour({rgba[0] / 255.f, rgba[1] / 255.f, rgba[2] / 255.f, rgba[3] / 255.f});
}

void LevelsProgressBarCell::SetIcon(ProgressBarIconType /*type*/, Sprite* sprite) {
    _notification->SetActive(true);
    if (!sprite) return;
    _icon->SetSprite(sprite);
    if (const IconInfo* info = _iconsInfos ? _iconsInfos->TryGetInfo(sprite) : nullptr) {
        Rect& rect = Rect::Of(_icon->Owner());
        rect.SetSize(info->Size);
        rect.SetAnchoredPosition(Vec2(info->LocalPosition));
    }
}

void LevelsProgressBarCell::Animate() {
    // The pulse begins at the colour the cell has now, so FillCells sets the colour before it
    // calls this.
    Tween::To(this, _cellBackgroundImage, &Graphic::GetColour, &Graphic::SetColour, Colour{1, 1, 1, 1}, 1.f)
        .Ease(Ease::InOutQuad)
        .Loops(Tween::Forever, Loop::Yoyo);
}

void LevelsProgressBarCell::Validate() const {
    if (!_cellBackgroundImage || !_notification || !_icon)
        throw Error("a cell needs a cellBackgroundImage, a notification and an icon");
}

CellState LevelsProgressBar::GetState(int cellLevelIndex, int currentLevelIndex) {
    if (cellLevelIndex > currentLevelIndex) return CellState::Locked;
    return cellLevelIndex == currentLevelIndex ? CellState::Selected : CellState::Completed;
}

void LevelsProgressBar::FillCells(const BattleMissions* missions, const IconsStorage& icons,
                                  const LevelsRewardsDistributor& rewards,
                                  const SpecialCharactersIcons& specialCharacters, int currentLevelIndex,
                                  bool levelsOver) {
    // Whole-number division picks the page: with 5 cells and current level index 7 it starts at 5,
    // so 5 and 6 show as completed, 7 as selected, 8 and 9 as locked.
    const int pageStart = _cellsCount * (currentLevelIndex / _cellsCount);
    for (int i = 0; i < _cellsCount; ++i) {
        LevelsProgressBarCell& cell = Instantiate(_cellPrefab, _container.Get());
        const int levelIndex = pageStart + i;
        const CellState state = GetState(levelIndex, currentLevelIndex);
        cell.SetColor(_cellsColors.At(state));
        TryAnimate(cell, state);
        TrySetIcon(cell, levelIndex, missions, icons, rewards, specialCharacters, levelsOver);
    }
}

std::vector<LevelsProgressBarCell*> LevelsProgressBar::Cells() const {
    std::vector<LevelsProgressBarCell*> cells;
    // Children marked for destruction are left out.
    for (const Object* child : _container->Children())
        if (auto* cell = child->Get<LevelsProgressBarCell>(); cell && !child->IsDoomed()) cells.push_back(cell);
    return cells;
}

void LevelsProgressBar::Validate() const {
    // FillCells divides by the count, so zero must not get that far.
    if (_cellsCount < 1) throw Error("cellsCount must be at least 1");
    if (!_container || !_cellPrefab) throw Error("it needs a container and a cellPrefab");
    for (const CellState state : {CellState::Completed, CellState::Selected, CellState::Locked})
        if (!_cellsColors.Contains(state)) throw Error("cellsColors needs a colour for {}", state);
}

void LevelsProgressBar::TryAnimate(LevelsProgressBarCell& cell, CellState state) {
    if (state == CellState::Selected) cell.Animate();
}

// The order of the checks is the rank, as the first match returns: a visitor hides a mission, a
// mission a chest, a chest an enemy. Once the levels are over, no visitor is shown.
void LevelsProgressBar::TrySetIcon(LevelsProgressBarCell& cell, int levelIndex, const BattleMissions* missions,
                                   const IconsStorage& icons, const LevelsRewardsDistributor& rewards,
                                   const SpecialCharactersIcons& specialCharacters, bool levelsOver) {
    if (!levelsOver)
        if (Sprite* visitor = specialCharacters.TryGetIcon(levelIndex))
            return cell.SetIcon(ProgressBarIconType::Special, visitor);
    // Missions are asked for by level number from 1, so index 4 looks for one aiming at 5; the
    // rewards take the index as it is.
    if (const BattleMissionInfo* mission = missions ? missions->AimingAt(levelIndex + 1) : nullptr)
        return cell.SetIcon(ProgressBarIconType::Mission, mission->BattleIcon);
    const LevelReward reward = rewards.GetReward(levelIndex);
    if (reward.HasChestReward) return cell.SetIcon(ProgressBarIconType::Chest, icons.GetChest(reward.Chest));
    if (reward.Enemy != greenhold::EnemyPowerType::Common)
        cell.SetIcon(ProgressBarIconType::Enemy, icons[reward.Enemy]);
}

} // namespace greenhold::battle
