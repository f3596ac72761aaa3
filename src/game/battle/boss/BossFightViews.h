#pragma once

#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/battle/combat/HealthBars.h"
#include "game/battle/ui/BaseUI.h"

namespace greenhold {
class Joystick;
}

namespace greenhold::battle {

// The arena boss's bar over its head: the health left as a short number, the fill of the current layer, and the
// layers left as "X3".
class ArenaBossHealthView : public Component, public IFollowerView {
public:
    void Load(int value, int layers);
    // A hit within the layer.
    void UpdateHealth(float health, float fraction);
    // A hit into a new layer: the bar fills again and drains to what is left of it.
    void UpdateLayer(float health, float fraction, int layer);
    // The boss's next skill; none hides it.
    void SetSkillIcon(Sprite* icon);
    void ReturnHealth() { UpdateFillTarget(1); }
    void RefreshHide();
    bool IsActive() const { return _fillImage && _fillImage->Fill() != _targetValue; }
    bool ActiveInHierarchy() const { return Owner().IsActiveInHierarchy(); }
    float TargetValue() const { return _targetValue; }

    // Over the boss, kept whole on screen between the battle's top row and the joystick, so a boss at the far side
    // of the ring or out of sight still shows its bar.
    void SetPosition(Vec3 screen) override;
    float OffsetY() const override { return 0; }

private:
    void UpdateValueText(float health);
    // The fill eases to the target at its speed, and an emptied bar hides.
    void UpdateFillTarget(float fraction);

    // Of the whole bar, per second.
    float _fillSpeed = 1;
    Ref<Graphic> _fillImage;
    float _hideDelay = 2;
    Ref<Text> _valueText;
    Ref<Text> _layerText;
    Ref<Image> _skillIcon;
    // What the bar keeps clear of all round, and the bands at the top and at the foot of the layer that it keeps out
    // of, in the layer's units.
    static constexpr float SideClearance = 12;
    float _topClearance = 230;
    float _bottomClearance = 560;
    float _targetValue = 1;
    Tween _filling;
    Scope _hiding{this};

    DESCRIBE(ArenaBossHealthView, (Component), _fillSpeed, _fillImage, _hideDelay, _valueText, _layerText, _skillIcon,
             _topClearance, _bottomClearance);
};

// Shown while the squad walks onto the arena; it goes by itself.
class BossFightPreparePanel : public Panel {
public:
    static constexpr float HideSeconds = 0.3f;

private:
    void OnEnable() override;
    Task<> HideLater();

    float _activeTime = 1.5f;

    DESCRIBE(BossFightPreparePanel, (Panel), _activeTime);
};

// The fight's panel: the joystick that steers the squad, and a description that shows for a while at the start.
class BossFightPanel : public Panel {
public:
    greenhold::Joystick* Joystick() const { return _joystick.Get(); }
    Object* DescriptionContainer() const { return _descriptionContainer.Get(); }

    static constexpr float DescriptionDelay = 0.25f;
    static constexpr float DescriptionTime = 3.5f;

private:
    void OnEnable() override;

    Ref<greenhold::Joystick> _joystick;
    Ref<Object> _descriptionContainer;
    Scope _description{this};

    DESCRIBE(BossFightPanel, (Panel), _joystick, _descriptionContainer);
};

} // namespace greenhold::battle
