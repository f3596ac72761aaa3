#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/tween/Tween.h"

namespace greenhold {

class Animator;
class Renderer;

void SetTrigger(Animator& animator, std::string_view trigger, bool resetAll);

// These enter the state at a random point of it, so that a crowd does not move as one.
void PlayRandom(Animator& animator, std::string_view state, const std::vector<std::size_t>& layers = {});
void RandomTransitionTo(Animator& animator, std::string_view state, float share);

Tween TweenBlendShape(Scope* scope, Renderer& renderer, int index, float weight, float seconds);

} // namespace greenhold
