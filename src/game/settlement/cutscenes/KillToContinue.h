#pragma once

#include <vector>

#include "engine/ui/Widget.h"
#include "game/story/ContinueFlag.h"

namespace greenhold::settlement {

class CommonDestructibleGameObject;

// Goes on once every listed enemy is dead. Its hint fades in while the player holds back and out while the player hits.
class KillToContinue : public ContinueFlag {
public:
    // Seconds without a hit after which the hint comes back, and the seconds of its fades.
    static constexpr float QuietSeconds = 1;
    static constexpr float FadeInSeconds = 0.4f;
    static constexpr float FadeOutSeconds = 0.2f;

private:
    void OnStart() override;
    void OnActiveChanged(bool active) override;
    void Check() override;
    bool AreAllDead() const;
    void OnHit();
    // Towards shown or hidden, at the speed of a whole fade.
    void Fade(float to, float seconds);

    std::vector<Ref<CommonDestructibleGameObject>> _enemies;
    Ref<CanvasGroup> _tutorial;
    bool _isQuiet = true;
    Scope _quiet{this};
    Scope _fading{this};

    DESCRIBE(KillToContinue, (ContinueFlag), _enemies, _tutorial);
};

} // namespace greenhold::settlement
