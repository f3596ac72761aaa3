/*
 * Runs a controller's states on top of the clip layers: parameters are stored as floats, and
 * before each step every layer may take one transition. Entering a state starts a playback on its
 * layer and fills it with weighted clips, which the base class then advances and shows. Nearly all
 * calls go through Running, which enters the first states when there are none. A flag raised by
 * changed parameters and entered states spares the work when nothing has happened.
 */
#include "engine/animation/Animator.h"

#include <algorithm>

namespace greenhold {

REGISTER(Animator);

void Animator::SetTrigger(std::string_view name) {
    if (const int index = IndexOf(name); index >= 0 && _controller->IsTrigger(index)) Put(index, 1);
}

void Animator::ResetTrigger(std::string_view name) {
    if (const int index = IndexOf(name); index >= 0 && _controller->IsTrigger(index)) Put(index, 0);
}

void Animator::ResetTriggers() {
    // Triggers have the lowest numbers, so the first index that is not a trigger ends the loop.
    for (int index = 0; _controller && _controller->IsTrigger(index); ++index) Put(index, 0);
}

void Animator::SetFloat(std::string_view name, float value) {
    if (const int index = IndexOf(name); index >= 0 && !_controller->IsTrigger(index)) Put(index, value);
}

float Animator::GetFloat(std::string_view name) const {
    const int index = IndexOf(name);
    // The values stay empty until one is first put, and again after disabling; until then a known
    // parameter reads as 0.
    return index >= 0 && index < std::ssize(_values) ? _values[index] : 0;
}

void Animator::Play(std::string_view state, std::size_t layer, float normalizedTime) {
    if (!Running(layer)) return;
    // This seek comes after the one in Enter and so overrides the state's own offset. A state that
    // the layer lacks leaves the present one playing.
    if (Playback* playback = Enter(layer, state, 0)) playback->Seek(normalizedTime);
}

void Animator::CrossFade(std::string_view state, float share, std::size_t layer, float normalizedTime) {
    if (!Running(layer)) return;
    // A share of 0.25 of a state that lasts 2 s fades for 0.5 s. The length is read before Enter
    // replaces the playback.
    if (Playback* playback = Enter(layer, state, share * StateLength(layer))) playback->Seek(normalizedTime);
}

std::string_view Animator::StateName(std::size_t layer) {
    return Running(layer) ? _states[layer]->first : std::string_view();
}

float Animator::StateLength(std::size_t layer) {
    const Playback* playback = Running(layer);
    // A playback 3 s long at speed 2 or -2 lasts 1.5 s.
    return playback ? playback->Length() / std::abs(playback->Speed) : 0;
}

float Animator::NormalizedTime(std::size_t layer) {
    const Playback* playback = Running(layer);
    return playback ? static_cast<float>(playback->Progress) : 0;
}

void Animator::OnDisable() {
    Forget();
}

void Animator::BeforeStep() {
    if (!Running(0)) return;
    // The flag is taken before the layers are looked at, so a state entered below raises it again
    // and has its conditions tested in the next step.
    const bool changed = std::exchange(_unsettled, false);
    for (std::size_t layer = 0; layer < _states.size(); ++layer) {
        // Transitions from any state are tried first, and a layer takes at most one in a step.
        const bool moved = TakeFirstOpen(layer, _controller->Layers[layer].Any, changed) ||
                           TakeFirstOpen(layer, _states[layer]->second.Next, changed);
        // A layer that moved was already blended by Enter; the others need their weights worked
        // out from the new values.
        if (changed && !moved) Blend(layer);
    }
    // Only now, so that one trigger can move several layers.
    for (int trigger : _usedTriggers) Put(trigger, 0);
    _usedTriggers.clear();
}

void Animator::Forget() {
    _values.clear();
    _states.clear();
    _layers.clear();
}

int Animator::IndexOf(std::string_view parameter) const {
    return _controller ? _controller->IndexOf(parameter) : -1;
}

void Animator::Put(int parameter, float value) {
    _values.resize(_controller->ParameterCount());
    // Writing the value already held does not raise the flag, so a game may set its parameters
    // every frame at little cost.
    _unsettled |= std::exchange(_values[parameter], value) != value;
}

// The first states are entered as late as can be, so that they see the parameters set while the object was waking.
Playback* Animator::Running(std::size_t layer) {
    if (!_controller || layer >= _controller->Layers.size()) return nullptr;
    if (_states.empty()) {
        // Both lists need their full size before the first Enter, which indexes them by layer.
        _states.resize(_controller->Layers.size());
        _layers.resize(_states.size());
        for (std::size_t i = 0; i < _states.size(); ++i) Enter(i, _controller->Layers[i].States.begin()->first, 0);
    }
    return _layers[layer].Current();
}

Playback* Animator::Enter(std::size_t layer, std::string_view name, float fadeSeconds) {
    const auto& states = _controller->Layers[layer].States;
    const auto state = std::ranges::find(states, name, &NamedState::first);
    if (state == states.end()) return nullptr;

    _states[layer] = &*state;
    _unsettled = true;
    // The state is set and the playback started before Blend, which reads both as the layer's
    // current ones.
    Playback& playback = _layers[layer].Start(fadeSeconds);
    playback.Speed = state->second.Speed;
    playback.Seek(GetFloat(state->second.Offset));
    Blend(layer);
    return &playback;
}

bool Animator::TakeFirstOpen(std::size_t layer, const std::vector<Transition>& transitions, bool parametersChanged) {
    const auto holds = [this](const AnimatorController::Condition& condition) {
        const float value = GetFloat(condition.Parameter);
        return condition.Above ? value > condition.Threshold : value < condition.Threshold;
    };
    const auto isTrigger = [this](const AnimatorController::Condition& condition) {
        return _controller->IsTrigger(IndexOf(condition.Parameter));
    };
    for (const Transition& transition : transitions) {
        // A transition with a time is tested in every step, even if no parameter changed; one
        // without is tested only after a change.
        if (transition.After ? NormalizedTime(layer) < *transition.After : !parametersChanged) continue;
        if (!std::ranges::all_of(transition.When, holds)) continue;
        // A condition that goes on holding would otherwise start its state afresh in every frame.
        if (transition.To == _states[layer]->first && !transition.After &&
            std::ranges::none_of(transition.When, isTrigger))
            continue;

        // Triggers are only noted here and keep their value, so layers still to come in this step
        // see them set.
        for (const auto& condition : transition.When)
            if (isTrigger(condition)) _usedTriggers.push_back(IndexOf(condition.Parameter));
        Enter(layer, transition.To, transition.Fade);
        return true;
    }
    return false;
}

void Animator::Blend(std::size_t layer) {
    Playback& playback = *_layers[layer].Current();
    // The clips are rebuilt while the playback goes on, so a changed blend value does not restart
    // the state.
    playback.Clips.clear();
    AddShares(_states[layer]->second, 1, playback);
}

void Animator::AddShares(const AnimatorController::Motion& motion, float weight, Playback& playback) const {
    // Parts without weight are dropped, such as the lower neighbour when the value is exactly at
    // the upper motion.
    if (weight <= 0) return;
    if (motion.Clip) playback.Clips.push_back({motion.Clip, weight});
    if (motion.Motions.empty()) return;

    const float value = GetFloat(motion.Blend);
    const auto at = [&](std::size_t i) { return motion.Motions[i].At.value_or(static_cast<float>(i)); };
    std::size_t upper = 0;
    while (upper + 1 < motion.Motions.size() && at(upper) < value) ++upper;
    // With motions at 0, 1 and 3 and a value of 2, the upper one is the third and its share is
    // 0.5, so the second and third get half the weight each. A value at or below the first place
    // gives the first motion everything.
    const float share = upper == 0 ? 1 : InverseLerp(at(upper - 1), at(upper), value);
    if (upper > 0) AddShares(motion.Motions[upper - 1], weight * (1 - share), playback);
    AddShares(motion.Motions[upper], weight * share, playback);
}

} // namespace greenhold
