#pragma once

#include "engine/tween/Tween.h"
#include "game/presentation/camera/TapInteractions.h"
#include "game/presentation/widgets/ChatBubbles.h"

namespace greenhold {
class LevelEstates;
}

namespace greenhold::settlement {

class Buildings;

// A building whose tap opens no window still answers it: it bounces and tells its name and level over its roof.
// On every building's view; it keeps still where the view's `ClickToOpenWindow` opens one.
class BuildingTapAnswer : public TapInteractBehaviour {
public:
    // Optional, since views are also shown where nobody taps them, as in the gallery.
    void Inject(ChatBubblesFactory* bubbles, Buildings* buildings, LevelEstates* levelEstates);
    void Execute(Vec3 position) override;

private:
    void OnDestroy() override { HideBubble(); }
    bool OpensWindow() const;
    void Bounce();
    void HideBubble();

    float _bubbleSeconds = 2;
    float _bubbleHeight = 1;

    Ref<ChatBubblesFactory> _bubbles;
    Buildings* _buildings = nullptr;
    LevelEstates* _levelEstates = nullptr;
    Ref<ChatBubble> _bubble;
    Tween _bounce;
    Scope _telling{this};

    DESCRIBE(BuildingTapAnswer, (TapInteractBehaviour), _bubbleSeconds, _bubbleHeight);
};

} // namespace greenhold::settlement
