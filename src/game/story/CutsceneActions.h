#pragma once

#include "engine/async/Task.h"
#include "engine/timeline/TimelinePlayer.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/presentation/widgets/ChatBubbles.h"

namespace greenhold {

class HpBar;
class ICloudsDissolver;

// A speech bubble over a puppet for as long as the timeline keeps its object on.
class Dialogue : public Component {
public:
    // Optional, so that a scene without bubbles still plays its cutscenes.
    void Inject(ChatBubblesFactory* factory) { _bubblesFactory = factory; }
    void CheckContent() const override;

private:
    void OnEnable() override;
    void OnDisable() override;

    ChatBubbleType _chatType = ChatBubbleType::OverHead;
    TextKey _localKey;
    // How far above the puppet's head the bubble stands.
    float _offsett = 0;
    Ref<Object> _puppet;

    Ref<ChatBubble> _chatbubble;
    ChatBubblesFactory* _bubblesFactory = nullptr;

    DESCRIBE(Dialogue, (Component), _chatType, _localKey, _offsett, _puppet);
};

// Lets a health bar of the story run down or up to `Progress` in 1.2 s.
class HpBarCutsceneAnimation : public Component {
public:
    static constexpr float Seconds = 1.2f;

    float Progress = 0.7f;

private:
    void OnEnable() override;
    Task<> Animate();

    Ref<HpBar> _hpBar;

    DESCRIBE(HpBarCutsceneAnimation, (Component), Progress, _hpBar);
};

// Dissolves one stage of the settlement's clouds when the timeline switches it on.
class DissolveCloudAction : public Component {
public:
    void Inject(ICloudsDissolver& clouds) { _clouds = &clouds; }

    int CloudIndex = 0;

private:
    void OnEnable() override;

    ICloudsDissolver* _clouds = nullptr;

    DESCRIBE(DissolveCloudAction, (Component), CloudIndex);
};

// A clip of a custom track that keeps a component of the scene enabled while it plays, and disables it after.
class ComponentControl : public TimelineClip {
public:
    void CheckContent() const override;

private:
    void OnClipFrame(const TimelineClipContext&) override;
    void OnClipStop(const TimelineClipContext&) override;

    Ref<Component> _targetComponent;

    DESCRIBE(ComponentControl, (TimelineClip), _targetComponent);
};

} // namespace greenhold
