#pragma once

#include "engine/scene/Component.h"
#include "game/settlement/tasks/InGameTasks.h"

namespace greenhold {
class CanvasGroup;
class Rect;
} // namespace greenhold

namespace greenhold::settlement {

// "Task completed": fades in over the main panel, rises, fades out and is gone, whatever the game's speed.
class InGameTaskCompletedTooltip : public Component {
public:
    static constexpr float RaisedY = -255;

    void CheckContent() const override;

private:
    void OnCreate() override;
    Task<> Play();

    Ref<Rect> _panel;
    Ref<CanvasGroup> _canvasGroup;
    Vec2 _defPos{0, -405};

    DESCRIBE(InGameTaskCompletedTooltip, (Component), _panel, _canvasGroup, _defPos);
};

} // namespace greenhold::settlement
