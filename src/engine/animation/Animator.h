#pragma once

#include <string_view>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimatorController.h"

namespace greenhold {

// Plays a controller: the game sets parameters, and the controller chooses the clips. One piece of code drives
// many controllers, so a parameter or a state that this one lacks is passed over. Disabling it forgets both.
class Animator : public Animation {
public:
    // A trigger stays set until a transition uses it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void ResetTriggers();
    void SetBool(std::string_view name, bool value) { SetFloat(name, value); }
    bool GetBool(std::string_view name) const { return GetFloat(name) != 0; }
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    void Play(std::string_view state, std::size_t layer = 0, float normalizedTime = 0);
    // The fade lasts that share of the present state's length.
    void CrossFade(std::string_view state, float share, std::size_t layer = 0, float normalizedTime = 0);

    // Of the state that the layer is in, or is fading to.
    std::string_view StateName(std::size_t layer = 0);
    float StateLength(std::size_t layer = 0);
    float NormalizedTime(std::size_t layer = 0);

protected:
    void OnDisable() override;

private:
    using Transition = AnimatorController::Transition;
    using NamedState = std::pair<std::string, AnimatorController::State>;

    void BeforeStep() override;

    void Forget();
    int IndexOf(std::string_view parameter) const;
    void Put(int parameter, float value);
    // Null if the controller has no such layer.
    Playback* Running(std::size_t layer);
    Playback* Enter(std::size_t layer, std::string_view state, float fadeSeconds);
    bool TakeFirstOpen(std::size_t layer, const std::vector<Transition>& transitions, bool parametersChanged);
    void Blend(std::size_t layer);
    void AddShares(const AnimatorController::Motion& motion, float weight, Playback& playback) const;

    AnimatorController* _controller = nullptr;
    std::vector<float> _values;
    std::vector<const NamedState*> _states;
    std::vector<int> _usedTriggers;
    // While no parameter changes, only the passing of time can open a transition.
    bool _unsettled = true;

    DESCRIBE(Animator, (Animation), _controller);
};

} // namespace greenhold
