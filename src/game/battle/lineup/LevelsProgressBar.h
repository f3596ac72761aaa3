#pragma once

#include <cstdint>

#include "engine/base/OrderedMap.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace greenhold {
class BattleMissions;
class IconsInfosCollection;
class IconsStorage;
class LevelsRewardsDistributor;
} // namespace greenhold

namespace greenhold::battle {

class SpecialCharactersIcons;

enum class ProgressBarIconType { Enemy, Chest, Mission, Special };
DESCRIBE_ENUM(ProgressBarIconType, Enemy, Chest, Mission, Special);

// Of a level, on the progress bar.
enum class CellState { Completed, Selected, Locked };
DESCRIBE_ENUM(CellState, Completed, Selected, Locked);

// One level on the squad-building panel's progress bar, with the picture of what waits there.
class LevelsProgressBarCell : public Component {
public:
    void SetColor(std::array<std::uint8_t, 4> rgba);
    void SetIcon(ProgressBarIconType type, Sprite* sprite);
    // Breathes towards white and back, without end.
    void Animate();
    bool HasIcon() const { return _notification->IsActive(); }
    Sprite* Icon() const { return _icon->GetSprite(); }
    void Validate() const;

private:
    void OnCreate() override { _notification->SetActive(false); }

    Ref<Graphic> _cellBackgroundImage;
    Ref<Object> _notification;
    Ref<Image> _icon;
    IconsInfosCollection* _iconsInfos = nullptr;

    DESCRIBE(LevelsProgressBarCell, (Component), _cellBackgroundImage, _notification, _icon, _iconsInfos);
};

// The page of levels around the current one, each cell coloured by whether it is won, next or still ahead.
class LevelsProgressBar : public Component {
public:
    static CellState GetState(int cellLevelIndex, int currentLevelIndex);

    // The missions only where they show: in the first location.
    void FillCells(const BattleMissions* missions, const IconsStorage& icons, const LevelsRewardsDistributor& rewards,
                   const SpecialCharactersIcons& specialCharacters, int currentLevelIndex, bool levelsOver);
    std::vector<LevelsProgressBarCell*> Cells() const;
    void Validate() const;

private:
    static void TryAnimate(LevelsProgressBarCell& cell, CellState state);
    static void TrySetIcon(LevelsProgressBarCell& cell, int levelIndex, const BattleMissions* missions,
                           const IconsStorage& icons, const LevelsRewardsDistributor& rewards,
                           const SpecialCharactersIcons& specialCharacters, bool levelsOver);

    int _cellsCount = 5;
    Ref<Object> _container;
    TemplateOf<LevelsProgressBarCell> _cellPrefab;
    OrderedMap<CellState, std::array<std::uint8_t, 4>> _cellsColors;

    DESCRIBE(LevelsProgressBar, (Component), _cellsCount, _container, _cellPrefab, _cellsColors);
};

} // namespace greenhold::battle
