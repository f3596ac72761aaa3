#pragma once

#include "engine/render/VectorShapes.h"
#include "engine/scene/Object.h"

namespace greenhold {

// A health bar that stands in the world and faces the camera. It never looks empty: a tenth of it always shows.
class HpBar : public Component {
public:
    float Progress() const { return _fill->Width / _border->Width; }
    void SetProgress(float progress);
    void SetRadInjury(bool injured) { _rad->SetActive(injured); }
    void Validate() const;

private:
    void OnLateUpdate() override;

    Ref<RectangleShape> _border;
    Ref<RectangleShape> _fill;
    bool _changeColorByProgress = false;
    Gradient _progressionGradient;
    Ref<Object> _rad;

    DESCRIBE(HpBar, (Component), _border, _fill, _changeColorByProgress, _progressionGradient, _rad);
};

} // namespace greenhold
