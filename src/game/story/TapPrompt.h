#pragma once

#include "engine/scene/Component.h"

namespace greenhold {

class CanvasGroup;

// The words that ask for a tap while the story waits for one: out of sight as the wait begins, they fade in once
// `AfterSeconds` have gone by without a tap, and fade out at the first tap. Give it an activation that spans every lap
// of a wait that repeats, so that it does not start over at each lap.
class TapPrompt : public Component {
public:
    float AfterSeconds = 2;

    void CheckContent() const override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void FadeTo(float alpha, float seconds, float delay = 0);

    Ref<CanvasGroup> _group;
    Scope _fading{this};

    DESCRIBE(TapPrompt, (Component), AfterSeconds);
};

} // namespace greenhold
