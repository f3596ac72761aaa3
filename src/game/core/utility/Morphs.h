#pragma once

#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"

namespace greenhold {

// Of the renderer's first morph.
inline Tween MorphTween(Scope* scope, Renderer& renderer, float weight, float seconds) {
    const auto get = [&renderer] { return renderer.GetMorphWeight(0); };
    const auto set = [&renderer](float value) { renderer.SetMorphWeight(0, value); };
    return Tween::To<float>(scope, get, set, weight, seconds).Target(&renderer);
}

// Takes over from the renderer's running tweens. With 0 seconds the weight is set inside the call.
inline void MorphTo(Scope* scope, Renderer& renderer, float weight, float seconds) {
    Tween::KillAll(renderer);
    if (seconds > 0)
        MorphTween(scope, renderer, weight, seconds);
    else
        renderer.SetMorphWeight(0, weight);
}

} // namespace greenhold
