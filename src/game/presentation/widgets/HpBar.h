#pragma once

#include "engine/render/VectorShapes.h"
#include "engine/scene/Object.h"

namespace greenhold {

// A health bar that stands in the world and faces the camera. It never looks empty: a tenth of it always shows.
class HpBar : public Component {
public:
    float Progress() const { return _fill->Width / _border->Width; }
    virtual void SetProgress(float progress);
    void SetRadInjury(bool injured) { _rad->SetActive(injured); }
    void Validate() const;

protected:
    Ref<RectangleShape> _border;
    Ref<RectangleShape> _fill;
    bool _changeColorByProgress = false;
    Gradient _progressionGradient;
    Ref<Object> _rad;

private:
    void OnLateUpdate() override;

    DESCRIBE(HpBar, (Component), _border, _fill, _changeColorByProgress, _progressionGradient, _rad);
};

// A health bar with the armour over it, in a band of its own that empties before the health can. Both show exactly
// what is left, down to nothing.
class ArmoredHpBar : public HpBar {
public:
    void SetProgress(float progress) override;
    float ArmorProgress() const { return _armorFill->Width / _border->Width; }
    // Never recoloured.
    void SetArmorProgress(float progress);
    void Validate() const;

private:
    Ref<RectangleShape> _armorFill;

    DESCRIBE(ArmoredHpBar, (HpBar), _armorFill);
};

} // namespace greenhold
