/*
 * Starts animator states and triggers, and tweens one morph weight of a renderer.
 */
#include "game/core/utility/Animations.h"

#include "engine/animation/Animator.h"
#include "engine/base/Random.h"
#include "engine/render/Renderer.h"

namespace greenhold {

void SetTrigger(Animator& animator, std::string_view trigger, bool resetAll) {
    // Comes first, or it would clear the trigger set below too.
    if (resetAll) animator.ResetTriggers();
    animator.SetTrigger(trigger);
}

void PlayRandom(Animator& animator, std::string_view state, const std::vector<std::size_t>& layers) {
    // Drawn once, so that all the listed layers enter at the same point; with none listed, layer 0
    // plays.
    const float time = Random::Value();
    if (layers.empty()) animator.Play(state, 0, time);
    for (const std::size_t layer : layers) animator.Play(state, layer, time);
}

void RandomTransitionTo(Animator& animator, std::string_view state, float share) {
    animator.CrossFade(state, share, 0, Random::Value());
}

Tween TweenBlendShape(Scope* scope, Renderer& renderer, int index, float weight, float seconds) {
    // Both lambdas hold the renderer by reference, so it must outlive the tween.
    return Tween::To<float>(
               scope, [&renderer, index] { return renderer.GetMorphWeight(index); },
               [&renderer, index](float value) { renderer.SetMorphWeight(index, value); }, weight, seconds)
        .Target(&renderer);
}

} // namespace greenhold
