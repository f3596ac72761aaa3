#pragma once

#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/ui/BaseUI.h"

namespace greenhold::battle {

// The run's count of enemies left, stepping down one at a time so that a burst of kills can be followed.
class EnemiesCounterView : public BaseUI {
public:
    void SetMaxCount(int value);
    // Counted down to one step at a time.
    void SetTargetCount(int value) { _targetCount = value; }
    int TargetCount() const { return _targetCount; }
    void SetEnemyIcon(Sprite* sprite) {
        if (_enemyIcon) _enemyIcon->SetSprite(sprite);
    }
    int CurrentCount() const { return _currentCount; }

private:
    void OnEnable() override { Count().Within(WhileEnabled()); }
    Task<> Count();
    void Show();
    void Pulse();

    Ref<Graphic> _progressionFill;
    Ref<Text> _countText;
    Ref<Image> _enemyIcon;
    Tween _countTextAnimation;
    int _currentCount = 0;
    int _targetCount = 0;
    int _maxCount = 0;

    DESCRIBE(EnemiesCounterView, (BaseUI), _progressionFill, _countText, _enemyIcon);
};

} // namespace greenhold::battle
